// Keyboard and mouse input: real input through the system queue, and posted fallbacks.
#include "DriverDetail.h"

#include <cctype>
#include <iterator>
#include <vector>

namespace ui {
namespace {

bool extendedKey(WORD vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE: return true;
    default: return false;
    }
}

INPUT keyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

void sendInputs(std::vector<INPUT> inputs, const char* what) {
    UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size()) {
        DWORD error = GetLastError();
        throw DriverError(detail::lastErrorText(what, error));
    }
}

// Modifiers down, the key down and up, modifiers up again in reverse order.
std::vector<INPUT> chord(WORD vk, unsigned modifiers) {
    static const std::pair<unsigned, WORD> kModifierKeys[] = {
        {kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
    std::vector<INPUT> inputs;
    for (const auto& [flag, key] : kModifierKeys)
        if (modifiers & flag) inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(vk, false));
    inputs.push_back(keyInput(vk, true));
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it)
        if (modifiers & it->first) inputs.push_back(keyInput(it->second, true));
    return inputs;
}

void requireForeground(HWND window, const char* what) {
    if (!activate(window))
        throw DriverError(std::string(what) + ": window " +
                          detail::hex(reinterpret_cast<std::uintptr_t>(window)) + " \"" +
                          windowText(window) + "\" did not come to the foreground");
}

POINT toScreen(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

// Absolute mouse coordinates run from 0 to 65535 across the primary screen.
INPUT mouseInput(POINT screen, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((screen.x * 65535 + cx / 2) / (cx > 1 ? cx - 1 : 1));
    in.mi.dy = static_cast<LONG>((screen.y * 65535 + cy / 2) / (cy > 1 ? cy - 1 : 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return in;
}

}  // namespace

void pressKey(HWND window, WORD vk, unsigned modifiers) {
    requireForeground(window, "pressKey");
    sendInputs(chord(vk, modifiers), "SendInput");
}

void pressEnter(HWND window) { pressKey(window, VK_RETURN); }

void pressEscape(HWND window) { pressKey(window, VK_ESCAPE); }

void pressAlt(HWND window, char letter) {
    pressKey(window, static_cast<WORD>(std::toupper(static_cast<unsigned char>(letter))), kAlt);
}

void typeText(HWND window, const std::string& text) {
    requireForeground(window, "typeText");
    std::vector<INPUT> inputs;
    for (char ch : text) {
        SHORT scan = VkKeyScanA(ch);
        if (scan == -1) {
            // No key makes this character on the current layout: send it as a character.
            wchar_t wide = 0;
            if (MultiByteToWideChar(CP_ACP, 0, &ch, 1, &wide, 1) != 1) continue;
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = static_cast<WORD>(wide);
            in.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(in);
            in.ki.dwFlags |= KEYEVENTF_KEYUP;
            inputs.push_back(in);
            continue;
        }
        // VkKeyScan's high byte: 1 Shift, 2 Ctrl, 4 Alt — the same bits as our Modifier.
        unsigned modifiers = HIBYTE(scan) & (kShift | kCtrl | kAlt);
        std::vector<INPUT> keys = chord(LOBYTE(scan), modifiers);
        inputs.insert(inputs.end(), keys.begin(), keys.end());
    }
    if (!inputs.empty()) sendInputs(inputs, "SendInput");
}

void postKey(HWND target, WORD vk) {
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, 0)) << 16;
    PostMessageA(target, WM_KEYDOWN, vk, scan | 1);
    PostMessageA(target, WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

void postChar(HWND target, char ch) {
    PostMessageA(target, WM_CHAR, static_cast<unsigned char>(ch), 1);
}

void moveMouse(HWND window, POINT client) {
    POINT screen = toScreen(window, client);
    SetCursorPos(screen.x, screen.y);
    sendInputs({mouseInput(screen, 0)}, "SendInput");
}

void clickAt(HWND window, POINT client, MouseButton button) {
    requireForeground(window, "clickAt");
    POINT screen = toScreen(window, client);
    SetCursorPos(screen.x, screen.y);
    DWORD down = button == MouseButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
    DWORD up = button == MouseButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    sendInputs({mouseInput(screen, 0), mouseInput(screen, down), mouseInput(screen, up)},
               "SendInput");
}

void doubleClickAt(HWND window, POINT client) {
    requireForeground(window, "doubleClickAt");
    POINT screen = toScreen(window, client);
    SetCursorPos(screen.x, screen.y);
    sendInputs({mouseInput(screen, 0), mouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                mouseInput(screen, MOUSEEVENTF_LEFTUP), mouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                mouseInput(screen, MOUSEEVENTF_LEFTUP)},
               "SendInput");
}

void postClickAt(HWND window, POINT client, MouseButton button) {
    LPARAM at = MAKELPARAM(client.x, client.y);
    UINT down = button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    UINT up = button == MouseButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP;
    WPARAM held = button == MouseButton::Left ? MK_LBUTTON : MK_RBUTTON;
    PostMessageA(window, WM_MOUSEMOVE, 0, at);
    PostMessageA(window, down, held, at);
    PostMessageA(window, up, 0, at);
}

}  // namespace ui
