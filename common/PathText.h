// Paths as text in the ANSI code page, walked character by character: in a double-byte code page
// (932, 936, 949, 950) the second byte of a character can be 0x5C, the backslash's byte, so a
// byte-wise search splits "C:\ソフト" inside ソ (83 5C). Every path walk of the programs goes
// through these instead of searching bytes.
//
// Needs no Windows call: the lead-byte test is the system's (IsDBCSLeadByte) in the Windows
// build and one a test sets in the native build (none by default).
#pragma once

#include <cstddef>
#include <string>

namespace pathtext {

// True when c is the first byte of a double-byte character in the ANSI code page.
bool isLeadByte(unsigned char c);

// The native build's lead-byte test (tests set a code page's); the Windows build ignores it.
using LeadByteTest = bool (*)(unsigned char);
void setLeadByteTest(LeadByteTest test);

// Where the character after the one at position at begins (CharNextA's rule: a lead byte with
// a trail byte makes one character of two bytes).
std::size_t next(const std::string& text, std::size_t at);

// The position of the first backslash at or after from that is a character of its own;
// std::string::npos when there is none (like std::string::find).
std::size_t findSeparator(const std::string& text, std::size_t from = 0);
// The position of the last such backslash; std::string::npos when there is none.
std::size_t lastSeparator(const std::string& text);
// True when the last character is a backslash (not the trail byte of a double-byte one).
bool endsWithSeparator(const std::string& text);

// Where the last part of a path (its file name) begins: after the last backslash that is a
// character of its own or the last '/', whichever comes later; 0 when there is neither. A '/'
// is never the second byte of a double-byte character, so it needs no walk.
std::size_t fileNameStart(const std::string& path);

// Code page 932's lead bytes (0x81-0x9F, 0xE0-0xFC), for a native build's test to set.
bool codePage932LeadByte(unsigned char c);

}  // namespace pathtext
