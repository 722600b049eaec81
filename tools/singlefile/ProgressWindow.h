// The small window the single file shows while it checks and unpacks its payload: the
// product's name, a line saying what happens and a bar. It lives on the one thread, which
// serves its messages between blocks of work.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace singlefile {

class ProgressWindow {
public:
    // Creates and shows the window; without a window (creation refused) the run goes on.
    ProgressWindow(HINSTANCE instance, const std::string& title);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Moves the bar to done out of total and serves the window's pending messages; repaints
    // only when the bar's drawn end moves.
    void show(std::uint64_t done, std::uint64_t total);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    RECT barRect() const;

    HWND window_ = nullptr;
    std::string line_;
    long drawn_ = 0;  // the bar's filled width in pixels
};

}  // namespace singlefile
