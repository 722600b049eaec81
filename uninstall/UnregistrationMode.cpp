// Unregistration mode: a process of its own, so that a library whose unregistration misbehaves
// cannot take the removal down with it.
#include "uninstall/UninstallRoles.h"

#include "common/ServerRegistration.h"
#include "common/WinHandles.h"
#include "install/log/LogReader.h"
#include "uninstall/RegisteredLibraries.h"

namespace uninstall {

int runUnregistration(const std::string& applicationFolderArgument) {
    try {
        win::ComInit com;
        if (!com.ok()) return 0;
        const UnregistrationArgument argument =
            parseUnregistrationArgument(applicationFolderArgument);
        if (!argument.valid) return 0;
        LogReader log;
        try {
            log.open(argument.folder, "Setup.log");
        } catch (...) {
            return 0;
        }
        if (argument.oneLibrary) {
            std::string library;
            if (log.line("REGDLLS", argument.index, false, library) &&
                mayUnregister(log, library, LibraryScope::AnyFile))
                unregisterServer(library);
            return 0;
        }
        for (std::size_t i = 0; i < log.count("REGDLLS"); ++i) {
            std::string library;
            if (log.line("REGDLLS", i, false, library) &&
                mayUnregister(log, library, LibraryScope::ApplicationFileOnly))
                unregisterServer(library);
        }
    } catch (...) {
        // Nothing to report to: the removal only waits for this process to end.
    }
    return 0;
}

}  // namespace uninstall
