// Reading the carried payload from the program file (see Unpacker.h and Payload.h).
#include "tools/singlefile/Unpacker.h"

#include "common/ErrorText.h"
#include "common/PathText.h"
#include "common/WinHandles.h"
#include "tools/singlefile/Payload.h"
#include "tools/singlefile/PrivateFolder.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <vector>

namespace singlefile {

namespace {

constexpr DWORD kBlock = 64 * 1024;

std::string fileName(const std::string& path) { return path.substr(pathtext::fileNameStart(path)); }

win::Handle openForReading(const std::string& path) {
    // Others may read it meanwhile, nobody may change it.
    win::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        throw UnpackError(winErrorText(("Setup cannot read \"" + path + "\"").c_str(), error));
    }
    return file;
}

bool seek(HANDLE file, std::uint64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// Reads exactly size bytes; false at the end of the file or on a read error.
bool readExactly(HANDLE file, char* buffer, DWORD size) {
    while (size > 0) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, size, &got, nullptr) || got == 0) return false;
        buffer += got;
        size -= got;
    }
    return true;
}

// The payload's body, read in order, never past its end.
class BodySource : public ByteSource {
public:
    BodySource(HANDLE file, std::uint64_t size) : file_(file), left_(size) {}
    bool read(char* buffer, std::size_t size) override {
        if (size > left_) return false;
        while (size > 0) {
            if (at_ == filled_ && !refill()) return false;
            const std::size_t n = std::min(size, filled_ - at_);
            std::copy(block_.begin() + at_, block_.begin() + at_ + n, buffer);
            at_ += n;
            buffer += n;
            size -= n;
            left_ -= n;
        }
        return true;
    }

private:
    bool refill() {
        const DWORD n = static_cast<DWORD>(std::min<std::uint64_t>(block_.size(), left_));
        if (!readExactly(file_, block_.data(), n)) return false;
        at_ = 0;
        filled_ = n;
        return true;
    }

    HANDLE file_;
    std::uint64_t left_;
    std::vector<char> block_ = std::vector<char>(kBlock);
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

// A new file of ours; a name that exists already is refused (the payload names it twice).
class NewFile : public ByteSink {
public:
    explicit NewFile(const std::string& path)
        : file_(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(file_ ? 0 : ::GetLastError()) {}
    bool opened() const { return static_cast<bool>(file_); }
    DWORD error() const { return error_; }
    bool write(const char* data, std::size_t size) override {
        DWORD written = 0;
        if (!::WriteFile(file_.get(), data, static_cast<DWORD>(size), &written, nullptr) ||
            written != size) {
            error_ = ::GetLastError();
            return false;
        }
        return true;
    }
    bool close() {
        if (!::CloseHandle(file_.release())) {
            error_ = ::GetLastError();
            return false;
        }
        return true;
    }

private:
    win::Handle file_;
    DWORD error_;
};

std::string backslashed(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

std::string damagedMessage(const std::string& programPath) {
    return "The download \"" + fileName(programPath) +
           "\" is damaged or incomplete, so Setup cannot start. Download it again.";
}

Unpacker::Unpacker(const std::string& programPath) : path_(programPath) {
    win::Handle file = openForReading(path_);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        const DWORD error = ::GetLastError();
        throw UnpackError(winErrorText(("Setup cannot read \"" + path_ + "\"").c_str(), error));
    }
    const std::uint64_t fileSize = static_cast<std::uint64_t>(size.QuadPart);
    std::vector<char> head(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kBlock)));
    if (!readExactly(file.get(), head.data(), static_cast<DWORD>(head.size())))
        throw UnpackError(damagedMessage(path_));
    ImageParts parts;
    if (!readImageParts(head.data(), head.size(), parts)) throw UnpackError(damagedMessage(path_));
    char sizeBytes[4] = {};
    if (parts.stringTable != 0 &&
        (parts.stringTable + 4 > fileSize || !seek(file.get(), parts.stringTable) ||
         !readExactly(file.get(), sizeBytes, sizeof sizeBytes)))
        throw UnpackError(damagedMessage(path_));
    const std::uint64_t start = imageEnd(parts, littleEndian32(sizeBytes));
    char headerBytes[kHeaderSize];
    Header header;
    if (start + kHeaderSize > fileSize || !seek(file.get(), start) ||
        !readExactly(file.get(), headerBytes, kHeaderSize) ||
        !readHeader(headerBytes, kHeaderSize, header) ||
        header.bodySize > fileSize - start - kHeaderSize)
        throw UnpackError(damagedMessage(path_));
    bodyStart_ = start + kHeaderSize;
    bodySize_ = header.bodySize;
    bodyCrc_ = header.bodyCrc;

    BodySource source(file.get(), bodySize_);
    BodyReader reader(source);
    std::uint32_t entries = 0;
    if (reader.readStart(title_, entries) != ReadError::None)
        throw UnpackError(damagedMessage(path_));
}

void Unpacker::unpackInto(const std::string& folder, const ProgressReport& report) {
    win::Handle file = openForReading(path_);
    const std::uint64_t total = 2 * bodySize_;  // checked once, then read again to unpack
    std::uint64_t done = 0;

    // The whole body first: nothing of a damaged download is ever written or run.
    if (!seek(file.get(), bodyStart_)) throw UnpackError(damagedMessage(path_));
    std::vector<char> block(kBlock);
    std::uint32_t crc = 0;
    for (std::uint64_t left = bodySize_; left > 0;) {
        const DWORD n = static_cast<DWORD>(std::min<std::uint64_t>(left, block.size()));
        if (!readExactly(file.get(), block.data(), n)) throw UnpackError(damagedMessage(path_));
        crc = crc32Update(crc, block.data(), n);
        left -= n;
        done += n;
        report(done, total);
    }
    if (crc != bodyCrc_) throw UnpackError(damagedMessage(path_));

    if (!seek(file.get(), bodyStart_)) throw UnpackError(damagedMessage(path_));
    BodySource source(file.get(), bodySize_);
    BodyReader reader(source);
    std::string title;
    std::uint32_t entries = 0;
    if (reader.readStart(title, entries) != ReadError::None)
        throw UnpackError(damagedMessage(path_));
    done += 2 + title.size() + 4;
    std::set<std::string> folders;
    for (std::uint32_t i = 0; i < entries; ++i) {
        EntryHeader entry;
        if (reader.readEntryHeader(entry) != ReadError::None)
            throw UnpackError(damagedMessage(path_));
        done += 2 + entry.name.size() + 9;
        const std::string path = folder + "\\" + backslashed(entry.name);
        // The folders on the way, each created new by us once.
        for (std::size_t slash = entry.name.find('/'); slash != std::string::npos;
             slash = entry.name.find('/', slash + 1)) {
            const std::string below = folder + "\\" + backslashed(entry.name.substr(0, slash));
            if (!folders.insert(below).second) continue;
            if (!::CreateDirectoryA(below.c_str(), nullptr)) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_ALREADY_EXISTS) throw UnpackError(damagedMessage(path_));
                throw UnpackError(
                    winErrorText(("Setup cannot create \"" + below + "\"").c_str(), error));
            }
        }
        NewFile out(path);
        if (!out.opened()) {
            if (out.error() == ERROR_FILE_EXISTS || out.error() == ERROR_ALREADY_EXISTS)
                throw UnpackError(damagedMessage(path_));
            throw UnpackError(
                winErrorText(("Setup cannot create \"" + path + "\"").c_str(), out.error()));
        }
        const ReadError read = reader.copyEntry(entry, out, [&](std::size_t n) {
            done += n;
            report(done, total);
        });
        if (read == ReadError::Malformed) throw UnpackError(damagedMessage(path_));
        if (read == ReadError::SinkFailed || !out.close())
            throw UnpackError(
                winErrorText(("Setup cannot write \"" + path + "\"").c_str(), out.error()));
    }
    report(total, total);
}

}  // namespace singlefile
