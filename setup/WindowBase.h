// The installer's generic top-level window object and its one shared window procedure.
//
// The procedure finds the object through the window's user-data slot and turns messages into
// the virtual operations below. Private messages (1024 and up) and command ids share one
// number space: both arrive at onCommand.
#pragma once

#include <windows.h>

class WindowBase {
public:
    WindowBase() = default;
    // Kills the timer if any and destroys the window if it still exists.
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Window creation; false makes the creation fail.
    virtual bool onCreate() { return true; }
    // The window is being destroyed.
    virtual void onDestroy() { window_ = nullptr; }
    // Client size in pixels.
    virtual void onSize(int /*width*/, int /*height*/) {}
    // The system never erases the background: painting covers the whole client area.
    virtual void onEraseBackground() {}
    // Default: draws nothing (the update region is validated, so no paint request repeats).
    virtual void onPaint() { ::ValidateRect(window_, nullptr); }
    // Menu and control commands, and every private message (its number as id).
    virtual void onCommand(unsigned /*id*/, WPARAM /*w*/, LPARAM /*l*/) {}
    virtual void onNotify(WPARAM /*w*/, LPARAM /*l*/) {}
    virtual void onTimer() {}

    // Registers a class served by the shared procedure; throws WinException "RegisterClassEx".
    // The icons are borrowed and must outlive the class.
    static void registerClass(const char* className, HICON icon, HICON smallIcon);

    // Creates the window with this object as creation parameter; nullptr when it failed (an
    // exception raised by onCreate is then waiting in the carrier).
    HWND create(const char* className, const char* caption, DWORD style, DWORD exStyle, int x,
                int y, int width, int height, HWND parent, HMENU menu);

    HWND window() const { return window_; }

protected:
    // One timer per window; 0 means none.
    void startTimer(UINT_PTR id, UINT milliseconds);
    void stopTimer();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT dispatch(HWND window, UINT message, WPARAM w, LPARAM l);

    HWND window_ = nullptr;
    UINT_PTR timer_ = 0;
};
