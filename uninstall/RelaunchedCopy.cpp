// The relaunched copy: the uninstaller proper, running from the temporary folder.
#include "uninstall/UninstallRoles.h"

#include <exception>
#include <memory>

#include "common/ErrorCarrier.h"
#include "common/ErrorReport.h"
#include "common/OutOfMemoryHandler.h"
#include "common/WinException.h"
#include "common/WinHandles.h"
#include "uninstall/CommandLines.h"
#include "uninstall/CopyPlace.h"
#include "uninstall/MainWindow.h"
#include "uninstall/TextTemplate.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

// Field 2: the first start's process; it has ended once the handle is signalled, and its
// program file is free to be deleted then. Empty when the field is not a handle value.
win::Handle firstStartHandle(const char* field) {
    unsigned long value = 0;
    if (!parseHandleValue(field, value)) return win::Handle();
    return win::Handle(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)));
}

HICON loadProgramIcon(int size) {
    // Loaded without LR_SHARED, so the caller owns the icon and has to destroy it.
    return static_cast<HICON>(::LoadImageA(instance(), MAKEINTRESOURCEA(IDI_UN_PROGRAM), IMAGE_ICON,
                                           size, size, LR_DEFAULTCOLOR));
}

// The message loop; 0 (the quit code) or -1 when getting a message failed.
int messageLoop(bool& failed) {
    MSG message;
    for (;;) {
        // GetMessageA has three outcomes despite its BOOL type; a plain truth test would take -1
        // for a message and dispatch an unfilled structure.
        const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) {
            failed = true;
            return -1;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

}  // namespace

int runRelaunchedCopy(HINSTANCE programInstance, char** argv, bool silent) {
    const std::string copyPath = argv[0];
    // A silent first start waits for this copy's result, so it is not waited for; its program
    // file stays in use until then (the removal moves it aside).
    {
        const win::Handle first = firstStartHandle(argv[1]);
        if (first && !silent) ::WaitForSingleObject(first.get(), INFINITE);
    }
    const std::string ownFolder = splitAtLastBackslash(copyPath).folder;
    ::SetCurrentDirectoryA(ownFolder.c_str());
    const std::string applicationFolder = cutAfterLastBackslash(argv[3]);
    setInstalledProgramPath(argv[2]);
    setInstance(programInstance);
    installOutOfMemoryHandler();

    if (silent) {
        setSilentRun();
        const int code = runSilentRemoval(applicationFolder);
        scheduleCopyDeletion(copyPath, temporaryFolder());
        return code;
    }

    try {
        win::ComInit com;
        if (com.result() != S_OK) throw WinException("Couldn't initialize COM");
        win::Icon large(loadProgramIcon(::GetSystemMetrics(SM_CXICON)));
        win::Icon small(loadProgramIcon(::GetSystemMetrics(SM_CXSMICON)));
        MainWindow::registerClass(large.get(), small.get());

        std::unique_ptr<MainWindow> main = std::make_unique<MainWindow>(applicationFolder);
        main->create();
        ::PostMessageA(main->window(), CMD_UN_CONFIRM, 0, 0);

        bool failed = false;
        const int code = messageLoop(failed);
        carried::rethrowIfPending();
        if (failed) return -1;
        scheduleCopyDeletion(copyPath, temporaryFolder());
        return code;
    } catch (...) {
        reportError(std::current_exception(), kUninstallErrorPolicy);
        scheduleCopyDeletion(copyPath, temporaryFolder());
        return -1;
    }
}

}  // namespace uninstall
