// Splits a configuration record into its comma-separated fields, taken literally.
#pragma once

#include <cstddef>
#include <string>

// No trimming and no quoting: a field never holds a comma. The field count is the number of
// commas plus one; reading past the last field yields an empty string.
class RecordTokenizer {
public:
    explicit RecordTokenizer(std::string text, char separator = ',');

    // The next field; empty once every field was taken.
    std::string next();
    // The next field read as a C integer (leading blanks, sign, decimal digits); 0 when not
    // numeric.
    long nextNumber();
    bool atEnd() const { return position_ < 0; }

    // Number of fields in text.
    static std::size_t fieldCount(const std::string& text, char separator = ',');
    // A field read as a C integer, as nextNumber() does.
    static long toNumber(const std::string& field);

private:
    std::string text_;
    char separator_;
    long position_;  // where the next field starts; -1 once the last field was taken
};
