// A program's own log of one run (the /LOG=<file> of setup and uninstall): what it did and each
// failure, one line at a time, for the administrator who started it without a window to watch.
//
// Process-wide, since every layer of a program (the entry, the wizard, the workers) has lines to
// add, from any thread. Each line is flushed before write returns, so a run that is ended from
// outside still leaves what it had done.
#pragma once

#include <string>

namespace runlog {

// Starts the log in path, replacing a file of that name, or adding to its end with append (a
// second process of the same run). False when it cannot be opened (the run goes on without a
// log). A log already open is closed first.
bool open(const std::string& path, bool append = false);
bool isOpen();
// Adds "<local date and time>  <text>" and CR LF; nothing when no log is open. text is data:
// nothing in it is interpreted.
void write(const std::string& text);
void close();

}  // namespace runlog
