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

}  // namespace pathtext
