// Finding and describing top-level windows of the programs under test.
#include "DriverDetail.h"

#include <sstream>
#include <thread>

namespace ui {

namespace detail {

// Sends and waits up to kSendTimeout for the answer. The return value of the API tells only
// whether an answer came; the window's own answer arrives through result, so a legitimate answer
// of 0 is returned and not taken for a failure. A failure throws DriverError.
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL,
                             static_cast<UINT>(kSendTimeout.count()), &result)) {
        // Read before anything else: IsWindow and the calls that build the text could overwrite
        // the thread's last error.
        DWORD error = GetLastError();
        throw DriverError(std::string(what) + ": window " +
                          hex(reinterpret_cast<std::uintptr_t>(window)) +
                          (IsWindow(window) ? " did not answer in time" : " is gone") + " (error " +
                          std::to_string(error) + ")");
    }
    return static_cast<LRESULT>(result);
}

// Unlike send, this never throws. False does not prove that the message was missed: a handler that
// opens a modal box returns only when the box closes, so the 250 ms can run out while it is still
// working.
bool deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // Long enough for ordinary handlers, short enough not to slow a click that opens a box.
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 250, &result) != 0;
}

std::string hex(std::uintptr_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

std::string describeControl(HWND parent, int id) {
    std::string text = "control " + std::to_string(id);
    // A missing control is not an error here; the text then holds just the id and the parent,
    // which suits messages about controls that were not found.
    if (HWND c = control(parent, id)) text += " (" + className(c) + " \"" + windowText(c) + "\")";
    return text + " of window " + hex(reinterpret_cast<std::uintptr_t>(parent)) + " \"" +
           windowText(parent) + "\"";
}

namespace {

// Enumeration callbacks must be stdcall functions: lambdas cannot be on this target.
BOOL CALLBACK collectWindow(HWND w, LPARAM list) {
    // list is the address of the caller's local vector. That is valid because the enumeration
    // calls return only after the last callback.
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

}  // namespace

std::vector<HWND> allTopLevel() {
    std::vector<HWND> windows;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// EnumChildWindows also visits children of children, so controls nested in a page or group are in
// this flat list too.
std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> windows;
    EnumChildWindows(parent, collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string lastErrorText(const char* call, DWORD error) {
    char* message = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in message, hence
    // the cast of a pointer to a pointer. IGNORE_INSERTS leaves placeholders such as %1 alone, as
    // no arguments are passed for them.
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text = std::string(call) + " failed, error " + std::to_string(error);
    // Still null when the system has no text for this code; the number alone is reported then.
    if (message) {
        text += ": ";
        text += message;
        LocalFree(message);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    return text;
}

}  // namespace detail

namespace {

// The caption the system keeps for a window of another process: reading it sends nothing, so
// a hung program on the desktop cannot slow every search down.
std::string storedCaption(HWND w) {
    std::string text(256, '\0');
    for (;;) {
        int n = GetWindowTextA(w, text.data(), static_cast<int>(text.size()));
        // A full buffer is the only sign of a cut caption. With 256 bytes at most 255 characters
        // fit, so 254 is accepted and 255 leads to a second try with 512. The 1 MiB limit ends the
        // doubling.
        if (n < static_cast<int>(text.size()) - 1 || text.size() >= (1u << 20)) {
            text.resize(n > 0 ? n : 0);
            return text;
        }
        text.resize(text.size() * 2);  // possibly cut short: ask again with more room
    }
}

// An empty string or a zero process id in the query leaves that test out, so the tests that are
// set must all pass.
bool matches(HWND w, const WindowQuery& q) {
    if (q.visibleOnly && !IsWindowVisible(w)) return false;
    if (q.processId && windowProcessId(w) != q.processId) return false;
    if (!q.className.empty() && className(w) != q.className) return false;
    if (!q.caption.empty()) {
        std::string caption = storedCaption(w);
        if (q.captionContains ? caption.find(q.caption) == std::string::npos : caption != q.caption)
            return false;
    }
    return true;
}

// The right and bottom edges lie just outside the rectangle, so differences give the size: left
// 10, top 20, right 110, bottom 70 becomes "(10,20 100x50)".
std::string rectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + ")";
}

}  // namespace

HWND findWindow(const WindowQuery& query) {
    for (HWND w : detail::allTopLevel())
        if (matches(w, query)) return w;
    return nullptr;
}

HWND waitForWindow(const WindowQuery& query, Ms timeout) {
    HWND found = nullptr;
    // The condition stores each search result in found, so after a timeout it holds the nullptr of
    // the last try.
    waitUntil([&] { return (found = findWindow(query)) != nullptr; }, timeout);
    return found;
}

HWND waitForDialog(const std::string& caption, DWORD processId, Ms timeout) {
    WindowQuery q;
    q.caption = caption;
    // The window class the system gives to standard dialogs.
    q.className = "#32770";
    q.processId = processId;
    return waitForWindow(q, timeout);
}

HWND waitForDialogWith(const Process& process, int idA, int idB, Ms timeout) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            // The process tree is read again on every poll, so a child process started during the
            // wait is searched as well.
            for (DWORD id : process.treeIds()) {
                for (HWND w : topLevelWindows(id)) {
                    if (className(w) == "#32770" && control(w, idA) && control(w, idB)) {
                        found = w;
                        return true;
                    }
                }
            }
            return false;
        },
        timeout);
    return found;
}

// Hiding counts as gone, so true does not mean that the handle has been destroyed.
bool waitForWindowGone(HWND window, Ms timeout) {
    return waitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout);
}

std::vector<HWND> topLevelWindows(DWORD processId, bool visibleOnly) {
    std::vector<HWND> result;
    for (HWND w : detail::allTopLevel())
        if (windowProcessId(w) == processId && (!visibleOnly || IsWindowVisible(w)))
            result.push_back(w);
    return result;
}

std::string describeWindow(HWND window) {
    std::ostringstream out;
    RECT r{};
    GetWindowRect(window, &r);
    out << detail::hex(reinterpret_cast<std::uintptr_t>(window)) << " [" << className(window)
        << "] \"" << windowText(window) << "\" " << rectText(r)
        << (IsWindowVisible(window) ? "" : " hidden")
        << (IsWindowEnabled(window) ? "" : " disabled") << "\n";
    for (HWND c : detail::descendants(window)) {
        RECT cr{};
        GetWindowRect(c, &cr);
        std::string text = windowText(c);
        // Keeps a line short: a text of 80 characters becomes its first 57 plus three dots, 60 in
        // all.
        if (text.size() > 60) text = text.substr(0, 57) + "...";
        out << "    id " << GetDlgCtrlID(c) << " [" << className(c) << "] \"" << text << "\" "
            << rectText(cr) << (IsWindowVisible(c) ? "" : " hidden")
            << (IsWindowEnabled(c) ? "" : " disabled") << "\n";
    }
    return out.str();
}

std::string describeWindows(DWORD processId) {
    std::string text = "windows of process " + std::to_string(processId) + ":\n";
    // Hidden windows are included, and describeWindow marks them as such.
    std::vector<HWND> windows = topLevelWindows(processId, false);
    if (windows.empty()) text += "    (none)\n";
    for (HWND w : windows) text += describeWindow(w);
    return text;
}

std::string windowText(HWND window) {
    if (!IsWindow(window)) return "";
    // WM_GETTEXT reaches controls of other processes (edit controls keep their own text);
    // a hung program falls back to the caption the system keeps.
    DWORD_PTR length = 0;
    if (SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                            static_cast<UINT>(detail::kSendTimeout.count()), &length)) {
        // One more than the reported length, because WM_GETTEXT counts the terminating null in the
        // size it is given.
        std::string text(length + 1, '\0');
        DWORD_PTR copied = 0;
        if (SendMessageTimeoutA(window, WM_GETTEXT, text.size(),
                                reinterpret_cast<LPARAM>(text.data()),
                                SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                static_cast<UINT>(detail::kSendTimeout.count()), &copied)) {
            // The text can change between the two messages, so the count is capped at length. The
            // resize also drops the terminator: length 5 gives a buffer of 6 and a string of 5.
            text.resize(copied <= length ? copied : length);
            return text;
        }
    }
    return storedCaption(window);
}

std::string className(HWND window) {
    char buffer[256] = {};
    int n = GetClassNameA(window, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

DWORD windowProcessId(HWND window) {
    // Stays 0 when the window no longer exists, so such a window fails a search for a specific
    // process.
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

RECT clientRectOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // The RECT is passed as two points, its top left and bottom right corners; a null target
    // window means screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Posted, so the call returns before the window reacts, and the program may still ask or refuse.
// Use waitForWindowGone to learn the outcome.
void closeWindow(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

bool activate(HWND window, Ms timeout) {
    if (!IsWindow(window)) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    // The foreground may move to a window the target owns (a modal box above its owner):
    // what counts is that input goes to the target's thread. An owned window that has just
    // been hidden can still be the foreground for a moment before its owner is activated;
    // keys sent then go to it and are lost, so it does not count.
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    auto arrived = [&] {
        HWND fg = GetForegroundWindow();
        return fg == window ||
               (fg && IsWindowVisible(fg) && GetWindowThreadProcessId(fg, nullptr) == thread &&
                GetAncestor(fg, GA_ROOTOWNER) == GetAncestor(window, GA_ROOTOWNER));
    };
    if (arrived()) return true;
    SetForegroundWindow(window);
    return waitUntil(
        [&] {
            if (arrived()) return true;
            // Windows can refuse a foreground request, so it is repeated on each poll until
            // arrived() holds.
            SetForegroundWindow(window);
            return false;
        },
        timeout);
}

// The condition is tested before the deadline, so it runs at least once even with a zero timeout.
// A slow condition is not interrupted and can make the wait longer than timeout.
bool waitUntil(const std::function<bool()>& condition, Ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(detail::kPoll);
    }
}

// WM_NULL does nothing, so an answer shows only that the window's thread is handling sent messages
// again. Posted input may still be waiting in its queue. False covers both a timeout and a window
// that is gone.
bool waitForIdle(HWND window, Ms timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL,
                               static_cast<UINT>(timeout.count()), &result) != 0;
}

}  // namespace ui
