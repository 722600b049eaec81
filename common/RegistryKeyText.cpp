// setup.log's key lines, written and read.
#include "common/RegistryKeyText.h"

std::string formatRegistryKeyText(const std::string& root, const std::string& keyPath) {
    const bool quote =
        keyPath.find(',') != std::string::npos || (!keyPath.empty() && keyPath[0] == '"');
    if (!quote) return root + "," + keyPath;
    std::string line = root + ",\"";
    for (char c : keyPath) {
        if (c == '"') line += '"';
        line += c;
    }
    return line + "\"";
}

namespace {

// The quoted key path starting at open (the opening quote); false when it is never closed.
bool readQuoted(const std::string& line, std::size_t open, std::string& keyPath) {
    std::string path;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            path += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            path += '"';
            ++i;
        } else {
            keyPath = path;
            return true;
        }
    }
    return false;
}

}  // namespace

RegistryKeyText parseRegistryKeyText(const std::string& line) {
    RegistryKeyText out;
    const std::size_t comma = line.find(',');
    out.root = line.substr(0, comma);
    if (comma == std::string::npos) return out;
    if (comma + 1 < line.size() && line[comma + 1] == '"' &&
        readQuoted(line, comma + 1, out.keyPath))
        return out;
    const std::size_t next = line.find(',', comma + 1);
    out.keyPath =
        line.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    return out;
}
