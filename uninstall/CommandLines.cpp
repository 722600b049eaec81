// Building and reading the uninstaller's own command lines.
#include "uninstall/CommandLines.h"

#include "uninstall/TextTemplate.h"

#include <cctype>

namespace uninstall {

Role roleForArgumentCount(int count) {
    // The relaunch line yields at least four arguments: copy path, handle, program and folder. A
    // count of three matches neither child process and falls through to a first start.
    if (count == 2) return Role::Unregistration;
    if (count >= 4) return Role::RelaunchedCopy;
    return Role::FirstStart;
}

Role roleForArguments(int count, const char* const* arguments) {
    // A lone "/S" gives count 2, which the count alone would take for an unregistration. One
    // argument that is no switch, such as a copy's handle field, hands the decision back to the
    // count.
    bool onlySwitches = count > 1;
    for (int i = 1; i < count; ++i) {
        if (!isSilentSwitch(arguments[i]) && !isLogSwitch(arguments[i])) onlySwitches = false;
    }
    if (onlySwitches) return Role::FirstStart;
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
    // With a log but no "/S", index 4 holds the "/LOG=" field, so the copy is not silent.
    return count >= 5 && isSilentSwitch(arguments[4]);
}

bool isLogSwitch(const char* argument) {
    if (argument == nullptr) return false;
    const char prefix[] = "/LOG=";
    for (int i = 0; prefix[i] != '\0'; ++i) {
        // A shorter argument mismatches at its terminating null, so nothing past its end is read.
        if (std::toupper(static_cast<unsigned char>(argument[i])) != prefix[i]) return false;
    }
    return true;
}

std::string logFileArgument(int count, const char* const* arguments, int first) {
    for (int i = first; i < count; ++i) {
        if (isLogSwitch(arguments[i])) return std::string(arguments[i] + 5);
    }
    return std::string();
}

std::string relaunchCommandLine(const std::string& copyPath, unsigned long handleValue,
                                const std::string& programPath, bool silent,
                                const std::string& logFile) {
    return "\"" + copyPath + "\" " + std::to_string(handleValue) + " \"" + programPath + "\" \"" +
           cutAfterLastBackslash(programPath) + " \"" + (silent ? " /S" : "") +
           (logFile.empty() ? std::string() : " \"/LOG=" + logFile + "\"");
}

bool parseHandleValue(const std::string& field, unsigned long& value) {
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit sum;
    // the later check rejects 4294967296 and above. On failure value stays untouched.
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
