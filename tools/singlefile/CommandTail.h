// What the single file passes on to setup: its own command line less its program name.
#pragma once

#include <string>

namespace singlefile {

// The command line after the program's name and the blanks that follow it, unchanged, so
// every switch and a /D= folder with blanks reach setup as the user typed them. The name is
// read as the C run time reads it: a quoted name ends at the next quote, an unquoted one at
// the first blank.
std::string commandTail(const std::string& commandLine);

// True when the tail asks for a run without windows: /S or /VERYSILENT (any letter case) as an
// argument before a /D=, which takes the rest of the line.
bool isQuietRun(const std::string& tail);

}  // namespace singlefile
