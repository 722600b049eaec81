// Reading the single file's command line (see CommandTail.h).
#include "tools/singlefile/CommandTail.h"

#include <cctype>

namespace singlefile {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string commandTail(const std::string& commandLine) {
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        i = close == std::string::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size() && !isBlank(commandLine[i])) ++i;
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

bool isQuietRun(const std::string& tail) {
    std::size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && isBlank(tail[i])) ++i;
        std::size_t end = i;
        while (end < tail.size() && !isBlank(tail[end])) ++end;
        std::string argument = tail.substr(i, end - i);
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
            argument = argument.substr(1, argument.size() - 2);
        if (argument.size() >= 3 && argument[0] == '/' &&
            std::toupper(static_cast<unsigned char>(argument[1])) == 'D' && argument[2] == '=')
            return false;
        if (equalsIgnoringCase(argument, "/S") || equalsIgnoringCase(argument, "/VERYSILENT"))
            return true;
        i = end;
    }
    return false;
}

}  // namespace singlefile
