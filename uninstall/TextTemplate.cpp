// Placeholder replacement and path splitting for the uninstaller's texts.
#include "uninstall/TextTemplate.h"

#include "common/PathText.h"

namespace uninstall {

// Fills placeholders by position and cuts paths at the last backslash, with no state kept between
// calls. The replacement functions insert values as plain data and do not search them again. The
// path functions look for '\\' only, so a forward slash counts as an ordinary character.
std::string replaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value) {
    std::string::size_type at = text.find(placeholder);
    // An empty placeholder is found at 0 and would put value in front of the text.
    if (placeholder.empty() || at == std::string::npos) return text;
    std::string out = text;
    out.replace(at, placeholder.size(), value);
    return out;
}

std::string sharedFileQuestion(const std::string& text, const std::string& fileName,
                               const std::string& folder) {
    // Both positions are taken from the template before anything is inserted.
    const std::string::size_type first = text.find("%1");
    const std::string::size_type second = text.find("%2");
    std::string out;
    out.reserve(text.size() + fileName.size() + folder.size());
    std::string::size_type i = 0;
    while (i < text.size()) {
        // A missing placeholder is npos, which i never reaches. With "%1 in %2", first is 0 and
        // second 6; the name "a%2.dll" is copied whole.
        if (i == first) {
            out += fileName;
            i += 2;
        } else if (i == second) {
            out += folder;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

PathParts splitAtLastBackslash(const std::string& path) {
    const std::string::size_type at = pathtext::lastSeparator(path);
    if (at == std::string::npos) return {std::string(), path};
    return {path.substr(0, at), path.substr(at + 1)};
}

std::string cutAfterLastBackslash(const std::string& path) {
    const std::string::size_type at = pathtext::lastSeparator(path);
    if (at == std::string::npos) return std::string();
    return path.substr(0, at + 1);
}

}  // namespace uninstall
