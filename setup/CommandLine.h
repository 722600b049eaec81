// What setup's command line asks for: a rehearsal, a silent or unattended run, a target folder,
// a log of the run.
#pragma once

#include <string>
#include <vector>

struct SetupCommandLine {
    bool imitation = false;    // -i (any letter case) as the first argument
    bool silent = false;       // /S anywhere before /D=: runs as SetupType=1 does, unattended
    bool verySilent = false;   // /VERYSILENT: as /S, with no window at all and no pacing
    bool noRestart = false;    // /NORESTART: never restart (an unattended run never does)
    std::string logFile;       // the text after /LOG=, empty when none was given
    std::string targetFolder;  // the text after /D=, empty when none was given

    // /S or /VERYSILENT: nobody watches, so nothing may wait for an answer.
    bool unattended() const { return silent || verySilent; }
};

// arguments: the run-time library's split without the program name; rawLine: the whole line as
// the system passed it. /D= is the last argument and takes the rest of the raw line, blanks
// included (a folder like C:\Program Files\Pebrix needs no quotes); a quote around the whole
// argument or around the folder alone is dropped. /LOG= takes the rest of its own argument (quote
// the argument, or the part after the =, when the path has blanks). Switches ignore letter case;
// every other argument is ignored.
SetupCommandLine parseSetupCommandLine(const std::vector<std::string>& arguments,
                                       const std::string& rawLine);
