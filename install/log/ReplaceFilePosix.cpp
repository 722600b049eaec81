// Replacing a file by rename where the portable code is built natively (the sanitizer checks).
#include "install/log/ReplaceFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

bool replaceFile(const std::string& from, const std::string& to) {
    // POSIX rename replaces the target in one step.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool nameTaken(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
