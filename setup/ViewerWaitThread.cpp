// ViewerWaitThread: one wait and one posted command.
#include "setup/ViewerWaitThread.h"

#include "setup/Commands.h"

// Waits for a process to end and then posts a command, so this thread does not wait for the window
// to handle it.
ViewerWaitThread::ViewerWaitThread(HWND background, HANDLE process)
    : background_(background), process_(process) {}

void ViewerWaitThread::run() {
    if (process_) ::WaitForSingleObject(process_.get(), INFINITE);
    process_.reset();
    ::PostMessageA(background_, WM_COMMAND, MAKEWPARAM(cmd::CmdRunApplication, 0), 0);
}
