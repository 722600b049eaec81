// Finding files in the setup folder the way Windows finds them.
#include "tools/setupkit/SetupFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace setupkit {

namespace {

// Bytes outside a to z stay as they are, so accented letters match only when their bytes are
// equal.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One level of name inside folder: the entry of exactly that name, else the first whose name
// differs only in letter case.
std::string findLevel(const fs::path& folder, const std::string& level) {
    // With the error code, a folder that cannot be listed ends the loop without an exception.
    std::error_code error;
    std::string caseMatch;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // An exact match wins at once, even after a case match. Among several names that differ
        // only in case, the first in directory order is kept, and that order is not specified.
        if (name == level) return name;
        if (caseMatch.empty() && sameName(name, level)) caseMatch = name;
    }
    return caseMatch;
}

}  // namespace

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool startsWithName(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && sameName(text.substr(0, prefix.size()), prefix);
}

int lineAt(const std::string& text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

SetupFolder::SetupFolder(std::string path) : path_(std::move(path)) {}

bool SetupFolder::exists() const {
    std::error_code error;
    return fs::is_directory(path_, error);
}

// Resolves one level at a time and builds the name from the entries as they are spelled on disk:
// "lang\GERMAN.DAT" may give "Lang/german.dat". Empty levels are skipped, so an empty name gives
// an empty result. A level of ".." finds nothing, as directory_iterator leaves that entry out.
std::string SetupFolder::find(const std::string& name) const {
    fs::path at(path_);
    std::string found;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find_first_of("\\/", begin);
        if (end == std::string::npos) end = name.size();
        const std::string level = name.substr(begin, end - begin);
        if (!level.empty()) {
            const std::string match = findLevel(at, level);
            if (match.empty()) return {};
            at /= match;
            found += (found.empty() ? "" : "/") + match;
        }
        begin = end + 1;
    }
    return found;
}

std::string SetupFolder::fullPath(const std::string& found) const {
    return (fs::path(path_) / found).string();
}

bool SetupFolder::read(const std::string& name, std::string& bytes) const {
    const std::string found = find(name);
    if (found.empty()) return false;
    std::error_code error;
    // find() matches folders too, so a folder with the wanted name is turned away here.
    if (!fs::is_regular_file(fullPath(found), error)) return false;
    std::ifstream in(fullPath(found), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace setupkit
