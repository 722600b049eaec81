// The target folder's one spelling (see TargetFolder.h).
#include "setup/config/TargetFolder.h"

#include "common/PathText.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\", "\" and "\\": a root whose backslash is part of its name.
bool isRoot(const std::string& folder) {
    if (folder.size() == 3 && folder[1] == ':' && isSeparator(folder[2])) return true;
    return folder.find_first_not_of("\\/") == std::string::npos;
}

}  // namespace

std::string normalisedTargetFolder(std::string folder) {
    while (!folder.empty()) {
        const char last = folder.back();
        // A 0x5C that ends a double-byte character ("表" is 95 5C) is part of the name.
        if (last == '/' || pathtext::endsWithSeparator(folder)) {
            if (isRoot(folder)) break;
            folder.pop_back();
        } else if (last == '.' || last == ' ') {
            const std::size_t start = pathtext::fileNameStart(folder);
            if (folder.find_first_not_of('.', start) == std::string::npos) break;  // "." or ".."
            folder.pop_back();
        } else {
            break;
        }
    }
    return folder;
}
