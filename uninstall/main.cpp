// Entry of the uninstaller: the role follows from the number of arguments.
#include <windows.h>

#include <cstdlib>

#include "common/SystemLibrary.h"
#include "uninstall/CommandLines.h"
#include "uninstall/UninstallRoles.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win::restrictLibrarySearch();
    // The run-time library's own split of the command line, the program name counted first.
    switch (uninstall::roleForArguments(__argc, __argv)) {
    case uninstall::Role::Unregistration: return uninstall::runUnregistration(__argv[1]);
    case uninstall::Role::RelaunchedCopy:
        return uninstall::runRelaunchedCopy(instance, __argv,
                                            uninstall::silentCopy(__argc, __argv));
    case uninstall::Role::FirstStart:
    default: return uninstall::runFirstStart(uninstall::silentFirstStart(__argc, __argv));
    }
}
