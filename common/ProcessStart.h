// Starting a program as a new process: the one door to CreateProcess of setup and uninstall.
// Returns what the system returns and shows nothing; whether a failure is reported is the
// caller's policy.
#pragma once

#include <string>

#include "common/WinHandles.h"

struct StartOptions {
    // The first window's show command (STARTF_USESHOWWINDOW); negative: the program's own.
    int showCommand = -1;
    // The new process's current folder; empty: the starter's.
    std::string currentFolder;
    // Whether the new process inherits the starter's inheritable handles.
    bool inheritHandles = false;
    // Start it as the desktop's user when this process runs elevated (common/DesktopUserStart):
    // for what setup starts for the user after installing. Where that cannot be done the
    // program starts as this process, as before.
    bool asDesktopUser = false;
};

// Starts commandLine with applicationName as the program file (empty: the system takes the
// program from the command line's first field and searches for it). Returns the process
// handle, empty when the start failed (GetLastError tells why).
win::Handle startProcess(const std::string& applicationName, const std::string& commandLine,
                         const StartOptions& options = {});

// Starts program followed by tail (the rest of the command line, its leading blank included),
// under the blank-path rule: a program path that contains a blank and is not quoted is quoted
// on the command line and named as the application, whether or not it names a file, so that no
// shorter path (C:\Program.exe) can ever run in its place; a missing one fails to start. Any
// other program text is passed unchanged. Returns the process handle, empty when the start
// failed.
win::Handle startProgram(const std::string& program, const std::string& tail,
                         const StartOptions& options = {});

// Starts a whole command line from one setting (a program path, perhaps followed by arguments,
// as the Finish page's application is given). Quoted or without a blank, it is passed
// unchanged. Otherwise the longest part before a blank (or the whole text) that names a file
// is the program, quoted and named as the application, the rest its arguments: the system's
// search would try the shortest first, so a planted C:\Program.exe would run in place of
// C:\Program Files\Tool\tool.exe. When no part names a file, a bare program name (no folder
// before its first blank) is left to the search as before; a path fails to start. Returns the
// process handle, empty when the start failed.
win::Handle startCommandLine(const std::string& commandLine, const StartOptions& options = {});
