// Reading members of setup.zip into files.
#include "install/SetupArchive.h"

#include "common/FileException.h"
#include "common/WinHandles.h"
#include "install/MemberIndex.h"
#include "install/ReplaceFile.h"
#include "install/TemporaryFile.h"

#include <unzip.h>
#include <windows.h>

#include <new>

SetupArchive::SetupArchive() = default;
SetupArchive::~SetupArchive() { close(); }

void SetupArchive::open(const std::string& name) {
    close();
    archive_ = unzOpen(name.c_str());
    buffer_.reset(new (std::nothrow) char[kBufferSize]);
    if (!archive_ || !buffer_) {
        close();
        throw FileException(name, 1);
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
    unz_file_info info;
    lastError_ = unzGetCurrentFileInfo(static_cast<unzFile>(archive_), &info, nullptr, 0, nullptr,
                                       0, nullptr, 0);
    if (lastError_ != UNZ_OK) return false;

    const std::string temporary = makeTemporaryBeside(path);
    if (temporary.empty()) return false;
    bool complete;
    {
        win::Handle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)  // a scanner or indexer may hold a new file for a moment: one more try
            file.reset(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        complete = file && copyCurrentInto(file.get(), info.dosDate);
    }
    if (complete && replaceFile(temporary, path)) return true;
    DeleteFileA(temporary.c_str());
    return false;
}

bool SetupArchive::copyCurrentInto(void* file, unsigned long dosDate) {
    unzFile zip = static_cast<unzFile>(archive_);
    lastError_ = unzOpenCurrentFile(zip);
    if (lastError_ != UNZ_OK) return false;
    bool complete = true;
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
