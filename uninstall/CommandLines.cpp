// Building and reading the uninstaller's own command lines.
#include "uninstall/CommandLines.h"

#include "uninstall/TextTemplate.h"

namespace uninstall {

// Picks this process's role from its argument count, program name included, and builds and parses
// the lines the processes hand each other. Builder and reader must agree: relaunchCommandLine
// gives the copy a count of 4, or 5 when silent, while an unregistration line gives 2. Adding or
// dropping a field can therefore change the role the started process takes.
Role roleForArgumentCount(int count) {
    if (count == 2) return Role::Unregistration;
    if (count >= 4) return Role::RelaunchedCopy;
    return Role::FirstStart;
}

Role roleForArguments(int count, const char* const* arguments) {
    // Tested before the count, since two arguments alone would mean unregistration.
    if (count == 2 && isSilentSwitch(arguments[1])) return Role::FirstStart;
    return roleForArgumentCount(count);
}

bool isSilentSwitch(const char* argument) {
    return argument != nullptr && argument[0] == '/' &&
           (argument[1] == 'S' || argument[1] == 's') && argument[2] == '\0';
}

bool silentFirstStart(int count, const char* const* arguments) {
    for (int i = 1; i < count; ++i) {
        if (isSilentSwitch(arguments[i])) return true;
    }
    return false;
}

bool silentCopy(int count, const char* const* arguments) {
    // Index 4 follows the copy's path, the handle, the program and its folder; a "/S" in an
    // earlier field does not count.
    return count >= 5 && isSilentSwitch(arguments[4]);
}

std::string relaunchCommandLine(const std::string& copyPath, unsigned long handleValue,
                                const std::string& programPath, bool silent) {
    return "\"" + copyPath + "\" " + std::to_string(handleValue) + " \"" + programPath + "\" \"" +
           cutAfterLastBackslash(programPath) + " \"" + (silent ? " /S" : "");
}

bool parseHandleValue(const std::string& field, unsigned long& value) {
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit sum;
    // 9999999999 passes here and fails the range check below. On failure value stays untouched.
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
