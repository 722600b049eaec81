// Reading setup's command line.
#include "setup/CommandLine.h"

#include <cctype>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// "/D=" in either letter case at position i.
bool folderSwitchAt(const std::string& text, std::size_t i) {
    return text.size() >= i + 3 && text[i] == '/' &&
           std::toupper(static_cast<unsigned char>(text[i + 1])) == 'D' && text[i + 2] == '=';
}

// The folder after the first "/D=" that starts an argument (after a blank, or after a blank and
// an opening quote); empty when there is none.
std::string targetFolderOf(const std::string& rawLine) {
    for (std::size_t i = 1; i < rawLine.size(); ++i) {
        if (!isBlank(rawLine[i - 1])) continue;
        const bool quoted = rawLine[i] == '"';
        const std::size_t at = quoted ? i + 1 : i;
        if (!folderSwitchAt(rawLine, at)) continue;
        std::string folder = rawLine.substr(at + 3);
        while (!folder.empty() && isBlank(folder.back())) folder.pop_back();
        if (quoted && !folder.empty() && folder.back() == '"') folder.pop_back();
        if (!quoted && folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        return folder;
    }
    return std::string();
}

bool startsIgnoringCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

SetupCommandLine parseSetupCommandLine(const std::vector<std::string>& arguments,
                                       const std::string& rawLine) {
    SetupCommandLine line;
    if (!arguments.empty() && equalsIgnoringCase(arguments[0], "-i")) line.imitation = true;
    for (const std::string& argument : arguments) {
        if (folderSwitchAt(argument, 0)) break;  // the rest of the line is the folder
        if (equalsIgnoringCase(argument, "/S")) line.silent = true;
        if (equalsIgnoringCase(argument, "/VERYSILENT")) line.verySilent = true;
        if (equalsIgnoringCase(argument, "/NORESTART")) line.noRestart = true;
        if (startsIgnoringCase(argument, "/LOG=")) line.logFile = argument.substr(5);
    }
    line.targetFolder = targetFolderOf(rawLine);
    return line;
}
