// Making temporary files beside their destination.
#include "install/TemporaryFile.h"

#include "common/PathText.h"

#include "install/log/TemporaryName.h"

#include <windows.h>

#include <cstdio>

win::Handle createTemporaryBeside(const std::string& path, std::string& name) {
    name.clear();
    const std::size_t slash = pathtext::lastSeparator(path);
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // The names and the room they need are those GetTempFileName gives; the file is made here
    // with the handle kept, because creating it there, closing it and opening it again for the
    // copy costs two more trips to the file system for every member.
    if (folder.size() > MAX_PATH - 14) return win::Handle();
    const unsigned start = GetTickCount() & 0xFFFF;
    for (unsigned i = 0; i <= 0xFFFF; ++i) {
        const unsigned number = (start + i) & 0xFFFF;
        if (number == 0) continue;  // never used by GetTempFileName either
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", number);
        const std::string candidate = folder + "\\" + kTemporaryPrefix + digits + kTemporarySuffix;
        win::Handle file(CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            name = candidate;
            return file;
        }
        // Taken names are passed over, as GetTempFileName does; anything else (a missing
        // folder, one that may not be written) would fail for every name.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
            error != ERROR_SHARING_VIOLATION)
            return win::Handle();
    }
    return win::Handle();
}

std::string makeTemporaryBeside(const std::string& path) {
    std::string name;
    win::Handle file = createTemporaryBeside(path, name);
    if (!file || !CloseHandle(file.release())) return std::string();
    return name;
}
