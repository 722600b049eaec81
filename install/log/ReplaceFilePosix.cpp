// Replacing a file by rename where the portable code is built natively (the sanitizer checks).
#include "install/log/ReplaceFile.h"

#include <cstdio>

bool replaceFile(const std::string& from, const std::string& to) {
    // POSIX rename replaces the target in one step.
    return std::rename(from.c_str(), to.c_str()) == 0;
}
