// The three roles of the uninstaller's program, chosen by the number of arguments.
#pragma once

#include <windows.h>

#include <string>

namespace uninstall {

// Started by the system's list of installed programs: copies the program into the temporary
// folder, starts the copy with the relaunch command line and ends. Returns -1; a silent start
// instead waits for the copy and returns the copy's exit code (-1 when it could not start it).
// logFile (may be empty): the run log (/LOG=), started here and carried on by the copy.
int runFirstStart(bool silent, const std::string& logFile);

// The temporary copy: waits for the first start to end, then runs the removal through its
// hidden main window. argv holds the four fields. 0 after a normal end, -1 after an error.
// A silent copy runs the removal without any window (see runSilentRemoval). logFile (may be
// empty): the run log, which the copy adds to.
int runRelaunchedCopy(HINSTANCE instance, char** argv, bool silent, const std::string& logFile);

// The removal of a silent copy, while the first start waits for its result: no confirmation,
// shared files no other program counts are kept, no window or box. 0 when everything was
// removed; 1 when something was left, listed in the failure file; -1 when the log could not be
// read or the walk ended through an error.
int runSilentRemoval(const std::string& applicationFolder);

// Where a silent removal lists what it left: "uninstall-details.txt" in the temporary folder.
std::string silentFailureListPath();

// Started by the removal: unregisters the [REGDLLS] libraries of the application folder named
// by the argument. Returns 0.
int runUnregistration(const std::string& applicationFolderArgument);

}  // namespace uninstall
