// Splitting configuration records into fields.
#include "install/RecordTokenizer.h"

#include <cstdlib>
#include <utility>

RecordTokenizer::RecordTokenizer(std::string text, char separator)
    : text_(std::move(text)), separator_(separator), position_(0) {}

std::string RecordTokenizer::next() {
    if (position_ < 0) return std::string();
    const std::size_t start = static_cast<std::size_t>(position_);
    const std::size_t comma = text_.find(separator_, start);
    if (comma == std::string::npos) {
        position_ = -1;
        return text_.substr(start);
    }
    position_ = static_cast<long>(comma + 1);
    return text_.substr(start, comma - start);
}

long RecordTokenizer::nextNumber() { return toNumber(next()); }

std::size_t RecordTokenizer::fieldCount(const std::string& text, char separator) {
    std::size_t count = 1;
    for (char c : text)
        if (c == separator) ++count;
    return count;
}

long RecordTokenizer::toNumber(const std::string& field) {
    // strtol stops at the first character that is not part of the number, like the C
    // conversion the records were always read with; out-of-range values saturate instead of
    // being undefined.
    return std::strtol(field.c_str(), nullptr, 10);
}
