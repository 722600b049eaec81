// Paths walked character by character (see PathText.h).
#include "common/PathText.h"

namespace pathtext {

std::size_t next(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    // A lead byte at the very end, or before a NUL, has no trail byte: it counts alone.
    if (isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
        text[at + 1] != '\0')
        return at + 2;
    return at + 1;
}

std::size_t findSeparator(const std::string& text, std::size_t from) {
    for (std::size_t at = 0; at < text.size(); at = next(text, at)) {
        if (at >= from && text[at] == '\\') return at;
    }
    return std::string::npos;
}

std::size_t lastSeparator(const std::string& text) {
    std::size_t last = std::string::npos;
    for (std::size_t at = 0; at < text.size(); at = next(text, at)) {
        if (text[at] == '\\') last = at;
    }
    return last;
}

bool endsWithSeparator(const std::string& text) {
    return !text.empty() && lastSeparator(text) == text.size() - 1;
}

std::size_t fileNameStart(const std::string& path) {
    const std::size_t slash = lastSeparator(path);
    const std::size_t forward = path.rfind('/');
    if (slash == std::string::npos && forward == std::string::npos) return 0;
    if (slash == std::string::npos) return forward + 1;
    if (forward == std::string::npos) return slash + 1;
    return (slash > forward ? slash : forward) + 1;
}

bool codePage932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace pathtext
