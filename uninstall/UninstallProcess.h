// Values that live as long as the uninstaller's process: its module handle (for resources).
#pragma once

#include <windows.h>

#include <string>

namespace uninstall {

HINSTANCE instance();
void setInstance(HINSTANCE instance);

// The running program file's full path (grows its buffer, so long paths fit).
std::string programFilePath();

}  // namespace uninstall
