// The C library's strtoul and atol rules over std::string.
#include "common/NumberParsing.h"

#include <limits>

namespace {

// Both readers skip white space and one sign through a shared helper, then gather digits in 64
// bits so that a value past 32 bits can be noticed and clamped. Neither reports an error. Text
// without digits gives 0, and reading ends quietly at the first character that is no digit.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The start both C conversions share: white space, then an optional sign. Returns where the
// digits begin.
std::size_t skipSpaceAndSign(const std::string& text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::uint32_t parseUnsigned(const std::string& text, int base) {
    bool negative = false;
    std::size_t i = skipSpaceAndSign(text, negative);
    // The prefix is skipped only when a hex digit follows: "0x1F" gives 31, while "0xZ" reads the
    // lone 0 and stops at the x.
    if (base == 16 && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && digitValue(text[i + 2]) < 16) {
        i += 2;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base) break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    // Overflow outranks the sign: negating the clamped value would turn "-4294967296" into 1.
    if (overflow) return 0xFFFFFFFFu;
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

long parseLong(const std::string& text) {
    // The Windows long is 32 bits; the same limits keep both builds alike.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    bool negative = false;
    std::size_t i = skipSpaceAndSign(text, negative);
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above the maximum because "-2147483648" needs that magnitude; the
        // positive form is cut to 2147483647 below. Capping at each digit also keeps long input
        // from overflowing 64 bits.
        if (value > kMax + 1) value = kMax + 1;
    }
    if (negative) value = -value;
    if (value > kMax) value = kMax;
    if (value < kMin) value = kMin;
    return static_cast<long>(value);
}
