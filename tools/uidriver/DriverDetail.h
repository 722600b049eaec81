// Shared helpers of the UI driver's own files; tests use UiDriver.h only.
#pragma once

#include "UiDriver.h"

#include <string>
#include <vector>

namespace ui::detail {

// How often waits look again: short enough that a wait ends within a frame of its condition.
constexpr Ms kPoll{15};
// A message to another process that is not answered in this time counts as hung.
constexpr Ms kSendTimeout{5000};

// SendMessageTimeout; throws DriverError naming what was wanted when the window does not
// answer in time (a hung program must fail the test, not hang it).
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what);
// SendMessageTimeout with a short wait, for actions whose handling may open a modal dialog:
// true when the program has handled the message, false when it is still busy with it.
bool deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "control 1002 (Button "&Copy") of window 0x1234 "Caption"" for error messages.
std::string describeControl(HWND parent, int id);
std::string hex(std::uintptr_t value);
// Every top-level window, in Z order (EnumWindows).
std::vector<HWND> allTopLevel();
// Every descendant of parent, depth first (EnumChildWindows).
std::vector<HWND> descendants(HWND parent);
// Windows error text for a failed call, with its number.
std::string lastErrorText(const char* call, DWORD error);

// A top-down 32-bit DIB section of the given size, selected into its own memory DC; owns both.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
    int width = 0, height = 0;

    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    bool ok() const { return dc && bitmap && bits; }
    // A copy of the pixels drawn so far.
    Image image() const;
};

}  // namespace ui::detail
