// The wizard's text rules.
#include "setup/WizardRules.h"

#include "common/PathText.h"

namespace wizard {

std::string replaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value) {
    // find reports an empty placeholder at position 0, which would put the value in front of the
    // text.
    if (placeholder.empty()) return text;
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos) return text;
    std::string result = text.substr(0, at);
    result += value;
    result += text.substr(at + placeholder.size());
    return result;
}

std::string folderPart(const std::string& path) {
    const std::size_t slash = pathtext::lastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string unquotedProgram(const std::string& command) {
    if (command.empty() || command[0] != '"') return command;
    // For a lone quote, size() - 2 below would wrap round.
    if (command.size() < 2) return std::string();
    // The last character goes whatever it is, so the command must end with its closing quote and
    // carry no arguments after it.
    return command.substr(1, command.size() - 2);
}

std::string browsedTarget(const std::string& folder, const std::string& directoryName) {
    std::string target = folder;
    if (!pathtext::endsWithSeparator(target)) target += '\\';
    target += directoryName;
    return target;
}

std::string startSummary(const std::string& folderHeading, const std::string& appDir,
                         const std::string& groupHeading, const std::string& programGroup) {
    return folderHeading + "\r\n  " + appDir + "\r\n\r\n" + groupHeading + "\r\n  " + programGroup;
}

std::string kilobytesText(std::uint64_t kilobytes) { return std::to_string(kilobytes) + " KB"; }

}  // namespace wizard
