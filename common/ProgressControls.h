// WorkerProgress shown by a window's progress bar and status line, for the windows that run a
// worker (the Install page, the removal dialog).
#pragma once

#include "common/DrawnProgress.h"
#include "common/WorkerProgress.h"

#include <windows.h>

// Owned by the window's thread, called from the worker's. The bar and the status line are told
// through SendMessage, so the window's thread must keep serving sent messages until done()'s
// command has arrived (waitServingSentMessages), and never block on the worker before that.
class ProgressControls : public WorkerProgress {
public:
    // window gets the stage commands (sent) and doneCommand (posted) as WM_COMMAND; bar and
    // status may be null. All are borrowed and must outlive the worker.
    ProgressControls(HWND window, HWND bar, HWND status, unsigned doneCommand);

    void setRange(long total) override;
    void advance() override;
    void setStatus(const std::string& text) override;
    void stageDone(unsigned command) override;
    void done() override;

private:
    void tellPosition();

    HWND window_;
    HWND bar_;
    HWND status_;
    unsigned doneCommand_;
    DrawnProgress drawn_{0, 0};  // set up with the range
};
