// Reading members of setup.zip into files.
#include "install/SetupArchive.h"

#include "common/FileException.h"
#include "common/WinHandles.h"
#include "install/ArchiveFile.h"
#include "install/MemberIndex.h"
#include "install/StagingFolder.h"
#include "install/log/ReplaceFile.h"
#include "install/TemporaryFile.h"

#include <unzip.h>
#include <windows.h>

#include <new>

namespace {

// A read-only destination is replaced all the same (its attribute is not carried over), but it
// is cleared only now that a complete copy is there to take its place: a member that cannot be
// extracted leaves the installed file exactly as it was. The attribute is looked at only when
// the rename was refused, as it is over a read-only file: asking about a name that does not
// exist yet, the usual case, costs a search of the whole folder under Wine.
bool replaceEvenIfReadOnly(const std::string& from, const std::string& to) {
    if (replaceFile(from, to)) return true;
    if (GetLastError() != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = GetFileAttributesA(to.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    SetFileAttributesA(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (replaceFile(from, to)) return true;
    SetFileAttributesA(to.c_str(), attributes);
    return false;
}

// Writes the file's content through to the disk; false when it could not be opened or flushed.
bool flushFile(const std::string& path) {
    win::Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && FlushFileBuffers(file.get());
}

// A destination that does not exist yet takes the copy by a plain rename: a power loss can
// cost nothing that was there. One that exists is replaced only once the copy is on the disk,
// so that a power loss leaves the old file or the new one, never an empty or cut one. Only
// replacements pay for the flush.
bool putInPlace(const std::string& from, const std::string& to) {
    if (MoveFileA(from.c_str(), to.c_str())) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
    if (!flushFile(from)) return false;
    return replaceEvenIfReadOnly(from, to);
}

// Stored and deflated members are the only ones the unzip library decodes and checks. It opens a
// BZip2 member all the same and hands out its compressed bytes unchecked, and an encrypted member
// would come out as its ciphertext.
bool decodable(const unz_file_info64& info) {
    constexpr unsigned long kEncrypted = 1;
    return (info.compression_method == 0 || info.compression_method == Z_DEFLATED) &&
           !(info.flag & kEncrypted);
}

}  // namespace

SetupArchive::SetupArchive() = default;
SetupArchive::~SetupArchive() { close(); }

void SetupArchive::open(const std::string& name) {
    close();
    zlib_filefunc64_def files;
    fillArchiveFileFunctions(files);
    archive_ = unzOpen2_64(name.c_str(), &files);
    buffer_.reset(new (std::nothrow) char[kBufferSize]);
    if (!archive_ || !buffer_) {
        close();
        throw FileException(name, FileNotFound);
    }
    if (!index_) index_ = std::make_unique<MemberIndex>();
    index_->build(static_cast<unzFile>(archive_));
    lastError_ = UNZ_OK;
}

void SetupArchive::close() {
    if (archive_) {
        lastError_ = unzClose(static_cast<unzFile>(archive_));
        archive_ = nullptr;
    }
    if (index_) index_->clear();
    buffer_.reset();
}

bool SetupArchive::locate(const std::string& member) {
    if (!archive_) return false;
    lastError_ = index_->locate(static_cast<unzFile>(archive_), member.c_str());
    return lastError_ == UNZ_OK;
}

bool SetupArchive::extractCurrent(const std::string& path) {
    if (!archive_) return false;
    // The 64-bit form, so a Zip64 member's recorded size is read whole.
    unz_file_info64 info;
    lastError_ = unzGetCurrentFileInfo64(static_cast<unzFile>(archive_), &info, nullptr, 0, nullptr,
                                         0, nullptr, 0);
    if (lastError_ != UNZ_OK) return false;
    if (!decodable(info)) {
        lastError_ = UNZ_BADZIPFILE;
        return false;
    }

    if (staging_ != nullptr) {
        const std::string folder = staging_->folderFor(path);
        bool tryBeside = folder.empty();
        if (!tryBeside) {
            if (extractStaged(folder, path, info.dosDate, info.uncompressed_size, tryBeside))
                return true;
            if (!tryBeside) return false;
        }
    }

    std::string temporary;
    bool complete;
    {
        // Created and written through one handle: nothing else can open it in between.
        win::Handle file = createTemporaryBeside(path, temporary);
        if (!file) return false;
        complete = copyCurrentInto(file.get(), info.dosDate, info.uncompressed_size);
        // A write the system held back can still fail when the file is closed.
        if (!CloseHandle(file.release())) complete = false;
    }
    if (complete && putInPlace(temporary, path)) return true;
    DeleteFileA(temporary.c_str());
    return false;
}

bool SetupArchive::extractStaged(const std::string& folder, const std::string& path,
                                 unsigned long dosDate, unsigned long long recordedSize,
                                 bool& tryBeside) {
    tryBeside = false;
    std::string temporary;
    win::Handle file = createTemporaryIn(folder, temporary);
    if (!file) {
        tryBeside = true;  // another setup removed the folder, or it may not be written
        return false;
    }
    bool complete = copyCurrentInto(file.get(), dosDate, recordedSize);
    if (complete && renameNewThroughHandle(file.get(), path)) {
        // Only a new file takes this way, so if its last writes fail at the close, removing it
        // leaves path as it was: absent.
        if (CloseHandle(file.release())) return true;
        DeleteFileA(path.c_str());
        return false;
    }
    if (!CloseHandle(file.release())) complete = false;
    if (complete && putInPlace(temporary, path)) return true;
    const DWORD error = GetLastError();
    DeleteFileA(temporary.c_str());
    // A folder on another volume behind a mount point or a link, though its path says otherwise.
    tryBeside = complete && error == ERROR_NOT_SAME_DEVICE;
    return false;
}

bool SetupArchive::copyCurrentInto(void* file, unsigned long dosDate,
                                   unsigned long long recordedSize) {
    unzFile zip = static_cast<unzFile>(archive_);
    lastError_ = unzOpenCurrentFile(zip);
    if (lastError_ != UNZ_OK) return false;
    bool complete = true;
    unsigned long long total = 0;
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer_.get(), kBufferSize);
        if (got == 0) break;
        DWORD written = 0;
        if (got < 0) {
            lastError_ = got;
            complete = false;
            break;
        }
        if (!WriteFile(file, buffer_.get(), static_cast<DWORD>(got), &written, nullptr) ||
            written != static_cast<DWORD>(got)) {
            complete = false;
            break;
        }
        total += written;
    }
    // A stream that ends before the recorded size reads as a normal end, and the library checks
    // the CRC only once the whole size was read: short data would pass unnoticed.
    if (complete && total != recordedSize) {
        lastError_ = UNZ_BADZIPFILE;
        complete = false;
    }
    if (complete) {
        FILETIME local, utc;
        if (DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local) &&
            LocalFileTimeToFileTime(&local, &utc))
            SetFileTime(file, &utc, nullptr, &utc);
    }
    // The CRC of the whole entry is checked here; a mismatch fails the copy.
    const int closed = unzCloseCurrentFile(zip);
    if (lastError_ == UNZ_OK) lastError_ = closed;
    return complete && closed == UNZ_OK;
}
