// A program to start before or after the installation: "program,arguments,x,show,x,nowait,x".
#pragma once

#include <functional>
#include <string>

// Fields are taken literally, read in order, and reading stops at the first missing one; later
// fields keep their defaults (hidden window, waiting). An entry with no comma at all is read as
// that text twice, so a bare program path is started as "path path".
struct RunEntry {
    std::string program;
    std::string arguments;
    std::string third;    // read, not used
    int showCommand = 0;  // first window's show command; 0 hides it
    long fifth = 0;       // read, not used
    long noWait = 0;      // 0: wait until the program has ended
    std::string seventh;  // read, not used

    RunEntry() = default;
    // Splits the entry into fields first and then expands each field on its own, so a comma or
    // a '%' inside a substituted value cannot shift or join fields. expand may be empty.
    explicit RunEntry(const std::string& entry,
                      const std::function<void(std::string&)>& expand = {});

    bool waits() const { return noWait == 0; }

    // The command line: program, one blank, arguments (the blank even when there are none).
    // quoteProgram puts the program in double quotes (an unquoted path with a blank, so that
    // a shorter path cannot run in its place).
    std::string commandLine(bool quoteProgram = false) const;
    // The blank-path rule (common/ProgramQuoting.h) for the program field.
    bool programNeedsQuoting() const;

#ifdef _WIN32
    // Starts the program with the entry's show command under the blank-path rule
    // (common/ProcessStart.h) and waits unless no-wait is set. A program that cannot be
    // started is skipped without a report.
    void run() const;
#endif
};
