// The three roles of the uninstaller's program, chosen by the number of arguments.
#pragma once

#include <windows.h>

#include <string>

namespace uninstall {

// Started by the system's list of installed programs: copies the program into the temporary
// folder, starts the copy with the relaunch command line and ends. Always returns -1.
int runFirstStart();

// The temporary copy: waits for the first start to end, then runs the removal through its
// hidden main window. argv holds the four fields. 0 after a normal end, -1 after an error.
int runRelaunchedCopy(HINSTANCE instance, char** argv);

// Started by the removal: unregisters the [REGDLLS] libraries of the application folder named
// by the argument. Returns 0.
int runUnregistration(const std::string& applicationFolderArgument);

}  // namespace uninstall
