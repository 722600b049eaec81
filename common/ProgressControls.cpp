// The progress bar and the status line: reported on the worker's thread, drawn on the window's.
#include "common/ProgressControls.h"

#include "common/ProgressBarLength.h"

#include <commctrl.h>

#include <mutex>
#include <utility>

ProgressControls::ProgressControls(HWND window, HWND bar, HWND status, unsigned noticeCommand,
                                   unsigned doneCommand)
    : window_(window),
      bar_(bar),
      status_(status),
      noticeCommand_(noticeCommand),
      doneCommand_(doneCommand) {}

void ProgressControls::setRange(long total) {
    // Measuring sends nothing to the window, so it may be done here.
    drawn_ = DrawnProgress(total, progressBarLength(bar_));
    std::lock_guard<thread::CritSect> guard(lock_);
    slot_.rangeChanged = true;
    slot_.total = total;
    slot_.positionChanged = true;
    slot_.position = 0;
    noticeLocked();
}

void ProgressControls::advance() {
    // Each position the window applies repaints the bar; told only of the steps that change its
    // picture, it draws the same with far fewer paints.
    if (drawn_.step()) report(false);
}

void ProgressControls::report(bool exact) {
    if (exact && drawn_.lastTold() == drawn_.position()) return;
    drawn_.told();
    std::lock_guard<thread::CritSect> guard(lock_);
    slot_.positionChanged = true;
    slot_.position = drawn_.position();
    noticeLocked();
}

void ProgressControls::setStatus(const std::string& text) {
    std::lock_guard<thread::CritSect> guard(lock_);
    slot_.textChanged = true;
    slot_.text = text;
    noticeLocked();
}

void ProgressControls::noticeLocked() {
    if (slot_.noticePending) return;
    // A notice that cannot be posted (a full queue) is tried again with the next report; the
    // window applies the slot before it handles done in any case.
    slot_.noticePending =
        ::PostMessageA(window_, WM_COMMAND, MAKEWPARAM(noticeCommand_, 0), 0) != FALSE;
}

void ProgressControls::stageDone(unsigned command) {
    report(true);
    ::PostMessageA(window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void ProgressControls::done() {
    report(true);
    ::PostMessageA(window_, WM_COMMAND, MAKEWPARAM(doneCommand_, 0), 0);
}

bool ProgressControls::handleCommand(unsigned id) {
    if (id != noticeCommand_) return false;
    apply();
    return true;
}

void ProgressControls::apply() {
    Slot taken;
    {
        std::lock_guard<thread::CritSect> guard(lock_);
        taken = std::move(slot_);
        slot_ = Slot();
    }
    // The controls are changed outside the lock: their paints must not hold up the worker.
    if (taken.rangeChanged && bar_ != nullptr) {
        ::SendMessageA(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(taken.total));
        ::SendMessageA(bar_, PBM_SETSTEP, 1, 0);
    }
    if (taken.positionChanged && bar_ != nullptr)
        ::SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(taken.position), 0);
    if (taken.textChanged && status_ != nullptr)
        ::SendMessageA(status_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(taken.text.c_str()));
}
