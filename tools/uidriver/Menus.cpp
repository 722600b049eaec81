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

// The program's thread has `window` as its active window, the keyboard focus on it or one of its
// controls, and runs no menu or move loop: the keys sent now are delivered to `window`.
bool readyForKeys(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return false;
    const DWORD loops = GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE;
    return info.hwndActive == window &&
           (info.hwndFocus == window || IsChild(window, info.hwndFocus)) &&
           (info.flags & loops) == 0;
}

}  // namespace

void chooseMenuByKeys(HWND window, char menuKey, char itemKey) {
    // Right after another window of the program closed, the program's thread may still have
    // that window active or focused; keys sent then are delivered to it and lost. So the keys
    // go only once the thread has `window` active with the focus in it. They are pressed once:
    // a slow program is only late, and pressing Alt again while its menu loop starts would
    // close the menu again (or leave the menu bar selected without a menu), so that the item
    // key then opens nothing.
    if (!waitUntil([&] { return readyForKeys(window); }))
        throw DriverError(std::string("chooseMenuByKeys: \"") + windowText(window) +
                          "\" is not the active window with the focus in its program");
    pressAlt(window, menuKey);
    if (!waitUntil([&] { return inMenuMode(window); }) ||
        waitForPopupMenu(windowProcessId(window)) == nullptr)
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
