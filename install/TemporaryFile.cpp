// Making temporary files beside their destination.
#include "install/TemporaryFile.h"

#include "install/log/TemporaryName.h"

#include <windows.h>

std::string makeTemporaryBeside(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    char name[MAX_PATH];
    // GetTempFileNameA wants the folder to leave room for the 14 characters of the name.
    if (folder.size() > MAX_PATH - 14 ||
        GetTempFileNameA(folder.c_str(), kTemporaryPrefix, 0, name) == 0)
        return std::string();
    return name;
}
