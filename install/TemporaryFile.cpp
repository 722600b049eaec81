// Making temporary files beside their destination.
#include "install/TemporaryFile.h"

#include "common/NewFile.h"
#include "common/PathText.h"
#include "install/log/TemporaryName.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

win::Handle createTemporary(const std::string& folder, DWORD access, std::string& name) {
    name.clear();
    // The file is made here with the handle kept, because creating it, closing it and opening
    // it again for the copy costs two more trips to the file system for every member. Its name
    // cannot be guessed, so nobody can plant one in its way; a taken name is drawn again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string candidate =
            folder + "\\" + kTemporaryPrefix + unpredictableDigits() + kTemporarySuffix;
        win::Handle file(CreateFileA(candidate.c_str(), access, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            name = candidate;
            return file;
        }
        // Anything but a taken name (a missing folder, one that may not be written) would fail
        // for every name.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
            error != ERROR_SHARING_VIOLATION)
            return win::Handle();
    }
    return win::Handle();
}

}  // namespace

win::Handle createTemporaryBeside(const std::string& path, std::string& name) {
    const std::size_t slash = pathtext::lastSeparator(path);
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return createTemporary(folder, GENERIC_WRITE, name);
}

win::Handle createTemporaryIn(const std::string& folder, std::string& name) {
    return createTemporary(folder, GENERIC_WRITE | DELETE, name);
}

namespace {

// The system's rename through a handle, looked up at run time: Windows XP lacks it, and the
// program must start there. Its buffer is laid out as the system's FILE_RENAME_INFO, which the
// XP headers leave out.
using SetFileInformationByHandleFn = BOOL(WINAPI*)(HANDLE, int, void*, DWORD);
constexpr int kFileRenameInfo = 3;
struct RenameInfo {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    DWORD fileNameLength;  // bytes, without the terminating NUL
    WCHAR fileName[1];
};

SetFileInformationByHandleFn setFileInformationByHandle() {
    static const SetFileInformationByHandleFn function = [] {
        const HMODULE kernel = GetModuleHandleA("kernel32.dll");
        return kernel ? reinterpret_cast<SetFileInformationByHandleFn>(reinterpret_cast<void*>(
                            GetProcAddress(kernel, "SetFileInformationByHandle")))
                      : nullptr;
    }();
    return function;
}

// The rename takes the system's own form of a full path: "\??\C:\..." or "\??\UNC\...".
bool systemPath(const std::string& path, std::vector<WCHAR>& wide) {
    std::string full;
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\')
        full = "\\??\\" + path;
    else if (path.compare(0, 2, "\\\\") == 0 && path.compare(0, 4, "\\\\?\\") != 0 &&
             path.compare(0, 4, "\\\\.\\") != 0)
        full = "\\??\\UNC" + path.substr(1);
    else
        return false;
    const int length = MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, nullptr, 0);
    if (length <= 1) return false;
    wide.assign(static_cast<std::size_t>(length), L'\0');
    return MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, wide.data(), length) == length;
}

}  // namespace

bool renameNewThroughHandle(HANDLE file, const std::string& to) {
    const SetFileInformationByHandleFn setInformation = setFileInformationByHandle();
    std::vector<WCHAR> name;
    if (!setInformation || !systemPath(to, name)) return false;
    const DWORD nameBytes = static_cast<DWORD>((name.size() - 1) * sizeof(WCHAR));
    std::vector<unsigned char> buffer(offsetof(RenameInfo, fileName) + nameBytes + sizeof(WCHAR));
    RenameInfo info{};
    info.replaceIfExists = FALSE;
    info.rootDirectory = nullptr;
    info.fileNameLength = nameBytes;
    std::memcpy(buffer.data(), &info, offsetof(RenameInfo, fileName));
    std::memcpy(buffer.data() + offsetof(RenameInfo, fileName), name.data(),
                nameBytes + sizeof(WCHAR));
    return setInformation(file, kFileRenameInfo, buffer.data(),
                          static_cast<DWORD>(buffer.size())) != FALSE;
}

std::string makeTemporaryBeside(const std::string& path) {
    std::string name;
    win::Handle file = createTemporaryBeside(path, name);
    if (!file || !CloseHandle(file.release())) return std::string();
    return name;
}
