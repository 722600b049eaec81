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
