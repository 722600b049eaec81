// The removal's path comparisons as text (see PathComparison.h).
#include "uninstall/PathComparison.h"

#include "common/PathText.h"

namespace uninstall {

std::string comparablePath(const std::string& text) {
    const std::string path = text.substr(0, text.find('\0'));
    std::string out;
    bool afterSeparator = false;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = pathtext::next(path, at);
        const bool separator = end == at + 1 && path[at] == '\\';
        // A network path's leading pair stays a pair.
        if (!(separator && afterSeparator && at > 1)) out.append(path, at, end - at);
        afterSeparator = separator;
        at = end;
    }
    while (out.size() > 1 && pathtext::endsWithSeparator(out) &&
           !(out.size() == 3 && out[1] == ':'))
        out.pop_back();
    return out;
}

std::size_t holdingFolderLength(const std::string& file, const std::string& folder) {
    std::string name = folder;
    while (pathtext::endsWithSeparator(name)) name.pop_back();
    if (name.empty() || file.size() <= name.size()) return 0;
    // The separator must be a character of file's own, not the second byte of one that
    // straddles the end of the folder's length.
    return pathtext::findSeparator(file, name.size()) == name.size() ? name.size() : 0;
}

}  // namespace uninstall
