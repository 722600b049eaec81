// Building and reading the uninstaller's own command lines.
#include "uninstall/CommandLines.h"

#include "uninstall/TextTemplate.h"

namespace uninstall {

Role roleForArgumentCount(int count) {
    if (count == 2) return Role::Unregistration;
    if (count >= 4) return Role::RelaunchedCopy;
    return Role::FirstStart;
}

std::string relaunchCommandLine(const std::string& copyPath, unsigned long handleValue,
                                const std::string& programPath) {
    return "\"" + copyPath + "\" " + std::to_string(handleValue) + " \"" + programPath + "\" \"" +
           cutAfterLastBackslash(programPath) + " \"";
}

bool parseHandleValue(const std::string& field, unsigned long& value) {
    if (field.empty() || field.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    value = static_cast<unsigned long>(v);
    return true;
}

std::string unregistrationCommandLine(const std::string& programPath,
                                      const std::string& appFolder) {
    return "\"" + programPath + "\" \"" + appFolder;
}

std::string unregistrationCommandLine(const std::string& programPath, const std::string& appFolder,
                                      std::size_t libraryIndex) {
    return unregistrationCommandLine(programPath, appFolder) + std::to_string(libraryIndex);
}

}  // namespace uninstall
