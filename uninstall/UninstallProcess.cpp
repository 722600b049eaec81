// Process-wide values of the uninstaller.
#include "uninstall/UninstallProcess.h"

#include <vector>

#include "common/AnsiText.h"
#include "common/ModuleFileName.h"

namespace uninstall {

namespace {
// Keeps the process-wide values in plain globals and wraps the system calls for paths and process
// starts. The globals have no lock, so they need setting before other threads read them.
HINSTANCE g_instance = nullptr;
bool g_silent = false;
std::string g_installedProgram;
}  // namespace

// Until setInstance has run, the handle of the program file itself stands in.
HINSTANCE instance() { return g_instance ? g_instance : ::GetModuleHandleA(nullptr); }
void setInstance(HINSTANCE value) { g_instance = value; }

const std::string& installedProgramPath() { return g_installedProgram; }
void setInstalledProgramPath(const std::string& path) { g_installedProgram = path; }

bool silentRun() { return g_silent; }
void setSilentRun() { g_silent = true; }

std::string temporaryFolder() { return win::temporaryFolder(); }

std::string programFilePath() { return moduleFileName(nullptr); }

}  // namespace uninstall
