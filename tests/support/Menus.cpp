// Choosing menu items of another program: by command id, or with the keyboard.
#include "DriverDetail.h"

#include <cctype>

namespace ui {

void chooseMenuCommand(HWND window, int commandId) {
    // Menus send WM_COMMAND with notification 0 and no control window.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void chooseMenuByKeys(HWND window, char menuKey, char itemKey) {
    // Right after another window of the program closed, the key can reach the window before it
    // is ready for it and open nothing; the user would simply press it again.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        waitForIdle(window);
        pressAlt(window, menuKey);
        opened = waitForPopupMenu(windowProcessId(window), Ms(1500)) != nullptr;
    }
    if (!opened)
        throw DriverError(std::string("chooseMenuByKeys: Alt+") + menuKey + " opened no menu in \"" +
                          windowText(window) + "\"");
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
