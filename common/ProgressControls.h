// WorkerProgress shown by a window's progress bar and status line, for the windows that run a
// worker (the Install page, the removal dialog).
#pragma once

#include "common/DrawnProgress.h"
#include "common/Thread.h"
#include "common/WorkerProgress.h"

#include <windows.h>

#include <string>

// The worker never waits for the window: what it reports is kept in a slot, and one notice (a
// posted WM_COMMAND noticeCommand) at a time tells the window to apply the slot to its
// controls. A status text replaced before the window got to it is never drawn; range, position
// and text are applied in the order reported, and stage and done commands are posted after the
// notice that carries everything reported before them, so when the window handles one the
// controls show at least that.
class ProgressControls : public WorkerProgress {
public:
    // window gets the notices, the stage commands and doneCommand as posted WM_COMMANDs; bar and
    // status may be null. All are borrowed and must outlive the worker.
    ProgressControls(HWND window, HWND bar, HWND status, unsigned noticeCommand,
                     unsigned doneCommand);

    // The worker's side, on the worker's thread.
    void setRange(long total) override;
    void advance() override;
    void setStatus(const std::string& text) override;
    void stageDone(unsigned command) override;
    void done() override;

    // The window's side, on its thread: applies what the worker has reported so far. Call it for
    // noticeCommand; true when id was that command.
    bool handleCommand(unsigned id);
    void apply();

private:
    // What the window has not applied yet. Guarded by lock_.
    struct Slot {
        bool rangeChanged = false;
        long total = 0;
        bool positionChanged = false;
        long position = 0;
        bool textChanged = false;
        std::string text;
        bool noticePending = false;
    };

    // Moves the drawn count into the slot (all of it when exact) and posts a notice unless one
    // is on its way.
    void report(bool exact);
    void noticeLocked();  // lock_ held

    HWND window_;
    HWND bar_;
    HWND status_;
    unsigned noticeCommand_;
    unsigned doneCommand_;
    DrawnProgress drawn_{0, 0};  // the worker's count; set up with the range
    thread::CritSect lock_;
    Slot slot_;
};
