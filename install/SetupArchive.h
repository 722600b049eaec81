// setup.zip: the archive the product's files are extracted from, read through minizip.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class MemberIndex;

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
    // extracted. The bytes go to a temporary file beside path, which gets the entry's DOS
    // date-time (local time) as creation and last-write time and replaces path only after
    // exactly the recorded size was written, the file closed and the CRC checked; on any failure
    // the temporary file is deleted and path is left as it was. path's folder must exist.
    bool extractCurrent(const std::string& path);

    // Result code of the last unzip call (0 for success).
    int lastError() const { return lastError_; }

private:
    // Streams the current entry into the open file (a HANDLE), sets its times, closes the
    // entry; true when recordedSize bytes were written and the CRC matched.
    bool copyCurrentInto(void* file, unsigned long dosDate, unsigned long long recordedSize);

    void* archive_ = nullptr;             // unzFile
    std::unique_ptr<MemberIndex> index_;  // the names of archive_, built by open()
    std::unique_ptr<char[]> buffer_;
    int lastError_ = 0;
};
