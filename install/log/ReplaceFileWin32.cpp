// Replacing a file by rename on Windows.
#include "install/log/ReplaceFile.h"

#include <windows.h>

bool replaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    // The Windows 95 family has no MoveFileEx: delete the old file first, then rename.
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
    const DWORD attributes = GetFileAttributesA(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !DeleteFileA(to.c_str())) return false;
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool nameTaken(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // Only a name that is certainly free counts as free; anything else is treated as taken.
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}
