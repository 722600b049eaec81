// Making temporary files beside their destination.
#include "install/TemporaryFile.h"

#include "common/NewFile.h"
#include "install/log/TemporaryName.h"

#include <windows.h>

win::Handle createTemporaryBeside(const std::string& path, std::string& name) {
    name.clear();
    const std::size_t slash = path.find_last_of('\\');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // The file is made here with the handle kept, because creating it, closing it and opening
    // it again for the copy costs two more trips to the file system for every member. Its name
    // cannot be guessed, so nobody can plant one in its way; a taken name is drawn again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string candidate =
            folder + "\\" + kTemporaryPrefix + unpredictableDigits() + kTemporarySuffix;
        win::Handle file(CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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

std::string makeTemporaryBeside(const std::string& path) {
    std::string name;
    win::Handle file = createTemporaryBeside(path, name);
    if (!file || !CloseHandle(file.release())) return std::string();
    return name;
}
