// What setup's command line asks for: a rehearsal, a silent run, a target folder.
#pragma once

#include <string>
#include <vector>

struct SetupCommandLine {
    bool imitation = false;    // -i (any letter case) as the first argument
    bool silent = false;       // /S anywhere before /D=: runs as SetupType=1 does
    std::string targetFolder;  // the text after /D=, empty when none was given
};

// arguments: the run-time library's split without the program name; rawLine: the whole line as
// the system passed it. /D= is the last argument and takes the rest of the raw line, blanks
// included (a folder like C:\Program Files\Pebrix needs no quotes); a quote around the whole
// argument or around the folder alone is dropped. Every other argument is ignored.
SetupCommandLine parseSetupCommandLine(const std::vector<std::string>& arguments,
                                       const std::string& rawLine);
