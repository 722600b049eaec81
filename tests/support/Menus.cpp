// Choosing menu items of another program: by command id, or with the keyboard.
#include "DriverDetail.h"

#include <cctype>

namespace ui {

void chooseMenuCommand(HWND window, int commandId) {
    // Menus send WM_COMMAND with notification 0 and no control window.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

namespace {

// The program's thread runs a menu loop (it tracks a menu bar or popup).
bool inMenuMode(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & GUI_INMENUMODE) != 0;
}

}  // namespace

void chooseMenuByKeys(HWND window, char menuKey, char itemKey) {
    // Right after another window of the program closed, the key can reach the window before it
    // is ready for it and open nothing; the user would simply press it again. A slow program
    // may only be late, though: pressing Alt again while its menu loop runs would close the
    // menu, so the key is pressed again only when no menu loop has started.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0 && inMenuMode(window)) {
            opened = waitForPopupMenu(windowProcessId(window)) != nullptr;
            break;
        }
        waitForIdle(window);
        pressAlt(window, menuKey);
        opened = waitUntil([&] { return inMenuMode(window); }, Ms(3000)) &&
                 waitForPopupMenu(windowProcessId(window)) != nullptr;
    }
    if (!opened)
        throw DriverError(std::string("chooseMenuByKeys: Alt+") + menuKey +
                          " opened no menu in \"" + windowText(window) + "\"");
    // The menu loop runs in the program's thread, which keeps the foreground.
    pressKey(window, static_cast<WORD>(std::toupper(static_cast<unsigned char>(itemKey))));
}

HWND waitForPopupMenu(DWORD processId, Ms timeout) {
    WindowQuery q;
    q.className = "#32768";
    q.processId = processId;
    return waitForWindow(q, timeout);
}

}  // namespace ui
