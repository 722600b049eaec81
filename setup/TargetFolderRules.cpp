// What makes a target folder's text usable by Windows (see TargetFolderRules.h).
#include "setup/TargetFolderRules.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace target {

namespace {

bool isSeparator(char c) { return c == '\\'; }

// The names between the backslashes from position start on, each whole even when a
// double-byte character's second byte is 0x5C.
std::vector<std::string> names(const std::string& path, std::size_t start,
                               const LeadByte& isLeadByte) {
    std::vector<std::string> out;
    std::string current;
    for (std::size_t at = start; at < path.size();) {
        const std::size_t next = nextCharacter(path, at, isLeadByte);
        if (next == at + 1 && isSeparator(path[at])) {
            out.push_back(current);
            current.clear();
        } else {
            current.append(path, at, next - at);
        }
        at = next;
    }
    out.push_back(current);
    return out;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// CON, AUX, COM1 and their kind name a device in every folder, also as "con.txt" or "CON ".
bool isDeviceName(const std::string& name) {
    std::string base = upper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (base == device) return true;
    }
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

// A byte that may not stand in a name; the bytes of a double-byte character never count.
bool isForbidden(const std::string& name, const LeadByte& isLeadByte) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t next = nextCharacter(name, at, isLeadByte);
        if (next == at + 1) {
            const unsigned char c = static_cast<unsigned char>(name[at]);
            if (c < 32 || std::strchr("<>:\"/|?*", c) != nullptr) return true;
        }
        at = next;
    }
    return false;
}

// True when the last character is a backslash, not the trail byte of a double-byte one.
bool endsWithSeparator(const std::string& text, const LeadByte& isLeadByte) {
    std::size_t last = std::string::npos;
    for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at, isLeadByte)) last = at;
    return last != std::string::npos && last + 1 == text.size() && isSeparator(text[last]);
}

Verdict problemInNames(const std::vector<std::string>& parts, const LeadByte& isLeadByte) {
    for (const std::string& name : parts) {
        if (name.empty() || name == "." || name == "..") continue;
        if (isForbidden(name, isLeadByte)) return {Problem::BadCharacter, name};
        if (isDeviceName(name)) return {Problem::DeviceName, name};
        if (name.back() == '.' || name.back() == ' ') return {Problem::BadNameEnd, name};
    }
    return {};
}

}  // namespace

bool noLeadBytes(unsigned char) { return false; }

std::size_t nextCharacter(const std::string& text, std::size_t at, const LeadByte& isLeadByte) {
    if (at >= text.size()) return text.size();
    // A lead byte at the very end has no trail byte: it counts alone, as CharNextA takes it.
    if (isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
        text[at + 1] != '\0')
        return at + 2;
    return at + 1;
}

std::string withoutTrailingSeparator(const std::string& text, const LeadByte& isLeadByte) {
    if (text.size() <= 3 || !endsWithSeparator(text, isLeadByte)) return text;
    return text.substr(0, text.size() - 1);
}

Verdict checkFolderText(const std::string& folder, const std::string& longestFolder,
                        const std::string& longestFile, const LeadByte& isLeadByte) {
    std::size_t namesStart = 0;
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && folder[2] == '\\';
    if (drive) {
        namesStart = 3;
    } else if (folder.size() > 2 && folder[0] == '\\' && folder[1] == '\\') {
        // \\server\share\...: both names must be there.
        std::vector<std::string> parts = names(folder, 2, isLeadByte);
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
            return {Problem::NotAFullPath, folder};
        namesStart = 2;
    } else {
        return {Problem::NotAFullPath, folder};
    }
    const Verdict named = problemInNames(names(folder, namesStart, isLeadByte), isLeadByte);
    if (named.problem != Problem::None) return named;

    const std::string base = withoutTrailingSeparator(folder, isLeadByte);
    if (base.size() > kMaxFolderLength) return {Problem::FolderTooLong, folder};
    if (!longestFolder.empty() && base.size() + 1 + longestFolder.size() > kMaxFolderLength)
        return {Problem::FolderTooLong, base + "\\" + longestFolder};
    if (!longestFile.empty() && base.size() + 1 + longestFile.size() > kMaxFileLength)
        return {Problem::FileTooLong, base + "\\" + longestFile};
    return {};
}

}  // namespace target
