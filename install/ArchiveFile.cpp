// A read window over a Win32 file, handed to minizip as its file functions.
#include "install/ArchiveFile.h"

#include "common/WinHandles.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr unsigned long kWindow = 65536;

struct ArchiveFile {
    win::Handle file;
    std::unique_ptr<unsigned char[]> window;
    unsigned long long size = 0;         // the file's size at the open: setup.zip does not change
    unsigned long long position = 0;     // where the next read starts, as minizip sees it
    unsigned long long windowStart = 0;  // the file offset of window[0]
    unsigned long windowLength = 0;      // bytes of window that hold the file's content
    bool failed = false;                 // a read failed (not: met the end)
};

ArchiveFile* asFile(voidpf stream) { return static_cast<ArchiveFile*>(stream); }

// Reads up to size bytes at offset; the count read, 0 at the end or on failure (failed set).
unsigned long readAt(ArchiveFile& f, unsigned long long offset, void* into, unsigned long size) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    if (!SetFilePointerEx(f.file.get(), to, nullptr, FILE_BEGIN) ||
        !ReadFile(f.file.get(), into, size, &got, nullptr)) {
        f.failed = true;
        return 0;
    }
    return got;
}

voidpf ZCALLBACK openFile(voidpf, const void* name, int mode) noexcept {
    // minizip's reader only ever asks to read an existing file.
    if (name == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    // Shared as the C runtime's fopen shares a file it reads.
    win::Handle file(CreateFileA(static_cast<const char*>(name), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return nullptr;
    std::unique_ptr<ArchiveFile> f(new (std::nothrow) ArchiveFile);
    if (!f) return nullptr;
    f->window.reset(new (std::nothrow) unsigned char[kWindow]);
    if (!f->window) return nullptr;
    f->file = std::move(file);
    f->size = static_cast<unsigned long long>(size.QuadPart);
    return f.release();
}

uLong ZCALLBACK readFile(voidpf, voidpf stream, void* buffer, uLong size) noexcept {
    ArchiveFile& f = *asFile(stream);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    uLong total = 0;
    while (size > 0) {
        if (f.position >= f.windowStart && f.position < f.windowStart + f.windowLength) {
            const unsigned long offset = static_cast<unsigned long>(f.position - f.windowStart);
            const unsigned long n = size < f.windowLength - offset ? size : f.windowLength - offset;
            std::memcpy(out, f.window.get() + offset, n);
            out += n;
            size -= n;
            total += n;
            f.position += n;
            continue;
        }
        if (size >= kWindow) {
            const unsigned long got = readAt(f, f.position, out, size);
            total += got;
            f.position += got;
            break;
        }
        f.windowStart = f.position;
        f.windowLength = 0;
        const unsigned long got = readAt(f, f.position, f.window.get(), kWindow);
        if (got == 0) break;
        f.windowLength = got;
    }
    return total;
}

uLong ZCALLBACK writeFile(voidpf, voidpf, const void*, uLong) noexcept { return 0; }

ZPOS64_T ZCALLBACK tellFile(voidpf, voidpf stream) noexcept { return asFile(stream)->position; }

long ZCALLBACK seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) noexcept {
    ArchiveFile& f = *asFile(stream);
    // Only minizip's forward skips past a field use the current position; offset is unsigned.
    unsigned long long base;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = f.position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = f.size; break;
    default: return -1;
    }
    if (offset > ~0ULL - base) return -1;
    f.position = base + offset;
    return 0;
}

int ZCALLBACK closeFile(voidpf, voidpf stream) noexcept {
    delete asFile(stream);
    return 0;
}

int ZCALLBACK fileError(voidpf, voidpf stream) noexcept { return asFile(stream)->failed ? 1 : 0; }

}  // namespace

void fillArchiveFileFunctions(zlib_filefunc64_def& table) {
    table.zopen64_file = openFile;
    table.zread_file = readFile;
    table.zwrite_file = writeFile;
    table.ztell64_file = tellFile;
    table.zseek64_file = seekFile;
    table.zclose_file = closeFile;
    table.zerror_file = fileError;
    table.opaque = nullptr;
}
