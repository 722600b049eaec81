// What makes a target folder's text usable by Windows (see TargetFolderRules.h).
#include "setup/TargetFolderRules.h"

#include "common/PathText.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace target {

namespace {

// The names between the backslashes from position start on, each whole even when a
// double-byte character's second byte is 0x5C.
std::vector<std::string> names(const std::string& path, std::size_t start) {
    std::vector<std::string> out;
    for (std::size_t cut; (cut = pathtext::findSeparator(path, start)) != std::string::npos;
         start = cut + 1)
        out.push_back(path.substr(start, cut - start));
    out.push_back(path.substr(start));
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
bool isForbidden(const std::string& name) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t next = pathtext::next(name, at);
        if (next == at + 1) {
            const unsigned char c = static_cast<unsigned char>(name[at]);
            if (c < 32 || std::strchr("<>:\"/|?*", c) != nullptr) return true;
        }
        at = next;
    }
    return false;
}

Verdict problemInNames(const std::vector<std::string>& parts) {
    for (const std::string& name : parts) {
        if (name.empty() || name == "." || name == "..") continue;
        if (isForbidden(name)) return {Problem::BadCharacter, name};
        if (isDeviceName(name)) return {Problem::DeviceName, name};
        if (name.back() == '.' || name.back() == ' ') return {Problem::BadNameEnd, name};
    }
    return {};
}

}  // namespace

std::string withoutTrailingSeparator(const std::string& text) {
    if (text.size() <= 3 || !pathtext::endsWithSeparator(text)) return text;
    return text.substr(0, text.size() - 1);
}

Verdict checkFolderText(const std::string& folder, const std::string& longestFolder,
                        const std::string& longestFile) {
    std::size_t namesStart = 0;
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && folder[2] == '\\';
    if (drive) {
        namesStart = 3;
    } else if (folder.size() > 2 && folder[0] == '\\' && folder[1] == '\\') {
        // \\server\share\...: both names must be there.
        std::vector<std::string> parts = names(folder, 2);
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
            return {Problem::NotAFullPath, folder};
        namesStart = 2;
    } else {
        return {Problem::NotAFullPath, folder};
    }
    const Verdict named = problemInNames(names(folder, namesStart));
    if (named.problem != Problem::None) return named;

    const std::string base = withoutTrailingSeparator(folder);
    if (base.size() > kMaxFolderLength) return {Problem::FolderTooLong, folder};
    if (!longestFolder.empty() && base.size() + 1 + longestFolder.size() > kMaxFolderLength)
        return {Problem::FolderTooLong, base + "\\" + longestFolder};
    if (!longestFile.empty() && base.size() + 1 + longestFile.size() > kMaxFileLength)
        return {Problem::FileTooLong, base + "\\" + longestFile};
    return {};
}

}  // namespace target
