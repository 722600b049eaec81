// UTF-8 decoding and the Windows-1252 table.
#include "tools/setupkit/Windows1252.h"

#include <cstdint>
#include <cstdio>

namespace setupkit {

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where Windows-1252 leaves the byte undefined.
const std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and 0xA0 to 0xFF keep their value. Others are looked up, and the table index gives the
// byte: U+2122 is at index 25, so it becomes 0x99. U+0080 to U+009F are not in the table and fail.
bool toByte(std::uint32_t codePoint, char& byte) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        byte = static_cast<char>(codePoint);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// digits is a minimum, padded with zeros: 0x41 with 4 gives 0041, while 0x1F600 keeps all five
// digits.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string windows1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t codePoint = byte;
        if (byte >= 0x80 && byte <= 0x9F) {
            codePoint = kHighControls[byte - 0x80] != 0 ? kHighControls[byte - 0x80] : 0xFFFD;
        }
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return out;
}

bool utf8ToWindows1252(const std::string& utf8, std::string& out, ConversionProblem& problem) {
    out.clear();
    std::size_t i = 0;
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    std::size_t line = 1;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            // Only LF counts, so CR LF advances the line once and a lone CR not at all.
            if (lead == '\n') ++line;
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t codePoint = 0;
        // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 match no branch; length stays 0,
        // which marks them invalid below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        }
        // The length is tested first, so a sequence cut off at the end of the text is refused
        // without reading past it.
        bool valid = length != 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (valid && ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
                      (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF))
            valid = false;
        // Set ahead of both failure exits, so it means something only when false is returned; out
        // then holds the text converted so far.
        problem.line = line;
        if (!valid) {
            problem.what = "the byte 0x" + hex(lead, 2) +
                           " is not UTF-8 (save the file as UTF-8, or do not mark it as text)";
            return false;
        }
        char byte = 0;
        if (!toByte(codePoint, byte)) {
            problem.what = "the character U+" + hex(codePoint, 4) + " (\"" +
                           utf8.substr(i, length) +
                           "\") has no Windows-1252 byte, so setup could not show it";
            return false;
        }
        out += byte;
        i += length;
    }
    return true;
}

// CRs are held back until the next character shows whether they belong to a line end: "a\r\r\nb"
// becomes "a\r\nb\r\n", but "a\rb" keeps its CR. Empty text stays empty.
std::string withCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    std::size_t pendingCr = 0;
    for (char c : text) {
        if (c == '\r') {
            ++pendingCr;
            continue;
        }
        if (c == '\n') {
            out += "\r\n";
        } else {
            out.append(pendingCr, '\r');  // a CR inside a line is text; keep it
            out += c;
        }
        pendingCr = 0;
    }
    // CRs still pending at the end are dropped in favour of this line end. The size test keeps
    // size() - 2 from wrapping on a single character.
    if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0))
        out += "\r\n";
    return out;
}

}  // namespace setupkit
