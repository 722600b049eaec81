// The blank-path rule for a program path on a command line. Portable and inline: the rule is
// text only; whether the path names a file is the caller's question.
#pragma once

#include <string>

// True when program contains a blank and is not already quoted: only then can the system's
// search split it at the blank and run a shorter path ("C:\Program.exe" in place of
// "C:\Program Files\Tool\tool.exe"), and only then quoting it changes which file runs.
inline bool programNeedsQuoting(const std::string& program) {
    return program.find(' ') != std::string::npos && program[0] != '"';
}
