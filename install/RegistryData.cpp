// Conversion of registry value data.
#include "install/RegistryData.h"

#include "common/NumberParsing.h"

// Turns value data from text into stored form: one hexadecimal number, or a run of tokens that
// each pass through the same conversion and keep their lowest byte.
std::uint32_t parseRegistryNumber(const std::string& text) { return parseUnsigned(text, 16); }

std::vector<unsigned char> parseRegistryBinary(const std::string& text) {
    const auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::vector<unsigned char> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        // Trailing separators end here; without this check they would add an extra zero byte.
        if (i == text.size()) break;
        std::size_t end = i;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        bytes.push_back(
            static_cast<unsigned char>(parseRegistryNumber(text.substr(i, end - i)) & 0xFFu));
        i = end;
    }
    return bytes;
}
