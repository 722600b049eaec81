// setup.zip: the archive the product's files are extracted from, read through minizip.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class MemberIndex;
class StagingFolder;

// Opened once for the whole install pass and closed at its end. Not thread-safe.
class SetupArchive {
public:
    static constexpr std::size_t kBufferSize = 16384;

    SetupArchive();
    ~SetupArchive();
    SetupArchive(const SetupArchive&) = delete;
    SetupArchive& operator=(const SetupArchive&) = delete;

    // Opens the archive by the name given (the installer passes the bare "setup.zip", resolved
    // against the current folder), reads its member names once and allocates the transfer
    // buffer. Throws FileException(name, FileNotFound) when the archive cannot be opened or the
    // buffer not allocated; a damaged directory is reported by the lookups that meet it, as before.
    void open(const std::string& name = "setup.zip");
    void close();
    bool isOpen() const { return archive_ != nullptr; }

    // Makes the member the current entry; names compare without regard to ASCII letter case and
    // the first entry of a name wins. Costs the same whatever the member's place in the archive.
    bool locate(const std::string& member);

    // Writes the current entry to path. Only a stored or deflated entry that is not encrypted is
    // extracted. The bytes go to a temporary file in the staging folder (when one is set and
    // lies on path's volume) or beside path, which gets the entry's DOS
    // date-time (local time) as creation and last-write time and replaces path only after
    // exactly the recorded size was written, the file closed and the CRC checked; on any failure
    // the temporary file is deleted and path is left as it was. path's folder must exist.
    bool extractCurrent(const std::string& path);

    // Where extractCurrent makes its temporaries from now on; borrowed, null for none.
    void setStaging(StagingFolder* staging) { staging_ = staging; }

    // Result code of the last unzip call (0 for success).
    int lastError() const { return lastError_; }

private:
    // Streams the current entry into the open file (a HANDLE), sets its times, closes the
    // entry; true when recordedSize bytes were written and the CRC matched.
    bool copyCurrentInto(void* file, unsigned long dosDate, unsigned long long recordedSize);
    // extractCurrent through a temporary in folder; false with tryBeside set when the staging
    // folder could not serve and the extraction should go beside path instead.
    bool extractStaged(const std::string& folder, const std::string& path, unsigned long dosDate,
                       unsigned long long recordedSize, bool& tryBeside);

    void* archive_ = nullptr;             // unzFile
    std::unique_ptr<MemberIndex> index_;  // the names of archive_, built by open()
    std::unique_ptr<char[]> buffer_;
    StagingFolder* staging_ = nullptr;
    int lastError_ = 0;
};
