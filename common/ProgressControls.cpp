// The progress bar and the status line, told from the worker's thread.
#include "common/ProgressControls.h"

#include "common/ProgressBarLength.h"

#include <commctrl.h>

ProgressControls::ProgressControls(HWND window, HWND bar, HWND status, unsigned doneCommand)
    : window_(window), bar_(bar), status_(status), doneCommand_(doneCommand) {}

void ProgressControls::setRange(long total) {
    ::SendMessageA(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    ::SendMessageA(bar_, PBM_SETSTEP, 1, 0);
    drawn_ = DrawnProgress(total, progressBarLength(bar_));
}

void ProgressControls::advance() {
    // Every message to the bar repaints it before the reply, which costs more than extracting a
    // small file; told only of the steps that change its picture, it draws the same.
    if (drawn_.step()) tellPosition();
}

void ProgressControls::tellPosition() {
    ::SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(drawn_.position()), 0);
    drawn_.told();
}

void ProgressControls::setStatus(const std::string& text) {
    if (status_ != nullptr)
        ::SendMessageA(status_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ProgressControls::stageDone(unsigned command) {
    if (drawn_.lastTold() != drawn_.position()) tellPosition();
    ::SendMessageA(window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void ProgressControls::done() {
    ::PostMessageA(window_, WM_COMMAND, MAKEWPARAM(doneCommand_, 0), 0);
}
