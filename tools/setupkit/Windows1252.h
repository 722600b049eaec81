// Turning UTF-8 text, as editors and build machines write it, into what setup reads: the
// Windows-1252 (ANSI) bytes of the same characters, lines ending in CR LF; and back, for a
// terminal.
#pragma once

#include <cstddef>
#include <string>

namespace setupkit {

// Why a text could not be converted: the line (from 1) and a sentence for the packager.
struct ConversionProblem {
    std::size_t line = 0;
    std::string what;
};

// Converts UTF-8 (a leading byte-order mark is dropped) to Windows-1252. Returns false, with the
// first problem, for bytes that are not UTF-8 or a character Windows-1252 has no byte for.
bool utf8ToWindows1252(const std::string& utf8, std::string& out, ConversionProblem& problem);

// The UTF-8 of Windows-1252 text, for a terminal that shows UTF-8: every byte is the character
// setup would show for it, and the five bytes Windows-1252 leaves undefined become U+FFFD.
std::string windows1252ToUtf8(const std::string& text);

// Every line end (LF, CR LF, or LF after several CRs) becomes CR LF, and a last line without
// one gets it: setup never reads a record line that CR LF does not end.
std::string withCrLf(const std::string& text);

}  // namespace setupkit
