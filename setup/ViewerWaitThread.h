// Waits for the readme viewer to end, then lets the background window run the application.
#pragma once

#include <windows.h>

#include "common/Thread.h"
#include "common/WinHandles.h"

class ViewerWaitThread : public thread::Thread {
public:
    // Takes ownership of process, which may be null (the document went to a viewer that was
    // already running): the wait then ends at once.
    ViewerWaitThread(HWND background, HANDLE process);

    // Waits without limit, closes the handle and posts CmdRunApplication as a command.
    void run() override;

private:
    HWND background_;
    win::Handle process_;
};
