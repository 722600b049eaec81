// Reading the fixed version record of a file.
#include "common/FileVersionInfo.h"

#include <cstring>

#include "common/GuardedCall.h"
#include "common/ModuleFileName.h"
#include "common/SystemLibrary.h"
#include "common/WinHandles.h"

namespace {

// The version resource reader, from the system folder's version.dll (not a known DLL).
struct VersionFunctions {
    using SizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
    using InfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
    using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    SizeFn size = nullptr;
    InfoFn info = nullptr;
    QueryFn query = nullptr;
};

const VersionFunctions& versionFunctions() {
    static const VersionFunctions functions = [] {
        VersionFunctions f;
        const HMODULE library = win::systemLibrary("version.dll");
        f.size = win::systemFunction<VersionFunctions::SizeFn>(library, "GetFileVersionInfoSizeA");
        f.info = win::systemFunction<VersionFunctions::InfoFn>(library, "GetFileVersionInfoA");
        f.query = win::systemFunction<VersionFunctions::QueryFn>(library, "VerQueryValueA");
        return f;
    }();
    return functions;
}

}  // namespace

FileVersionInfo::FileVersionInfo(const std::string& path) {
    // Plain data files and missing files fail here and have no version.
    win::Library data(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!data) return;
    data.reset();

    // Loading runs the library's start-up code: a fault there means no version.
    GuardedLibrary library(path);
    if (!library) return;
    readFrom(moduleFileName(library.get()));
    // A fault in its clean-up code leaves what was read valid: the file's version is known.
    library.free();
}

void FileVersionInfo::readFrom(const std::string& name) {
    const VersionFunctions& version = versionFunctions();
    if (!version.size || !version.info || !version.query) return;
    DWORD ignored = 0;
    DWORD size = version.size(name.c_str(), &ignored);
    if (size == 0) return;
    buffer_.resize(size);
    if (!version.info(name.c_str(), 0, size, buffer_.data())) return;
    void* root = nullptr;
    UINT rootSize = 0;
    if (!version.query(buffer_.data(), "\\", &root, &rootSize) || !root || rootSize < sizeof fixed_)
        return;
    std::memcpy(&fixed_, root, sizeof fixed_);
    valid_ = fixed_.dwSignature == 0xFEEF04BD;
}
