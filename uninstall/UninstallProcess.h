// Values that live as long as the uninstaller's process: its module handle (for resources).
#pragma once

#include <windows.h>

#include <string>

namespace uninstall {

HINSTANCE instance();
void setInstance(HINSTANCE instance);

// A silent removal ("/S"): no window, no question, no message box. The first start's program
// file (installedProgramPath) stays in use while that process waits for the result.
bool silentRun();
void setSilentRun();

// The user's temporary folder, ending in a backslash.
std::string temporaryFolder();

// The program file the first start ran from (the one in the application folder); empty when
// not known. Set once by the relaunched copy before its window exists.
const std::string& installedProgramPath();
void setInstalledProgramPath(const std::string& path);

// The running program file's full path.
std::string programFilePath();

}  // namespace uninstall
