// Drives real programs and their real windows from a test: start, find windows, read and
// operate controls, send input, handle message boxes, save screenshots.
//
// Conventions for the whole header:
//  - Every wait polls (every 15 ms) and returns the moment its condition holds; on time-out it
//    returns the "not found" value (nullptr, false, std::nullopt) so a test can ASSERT with its
//    own message. Nothing here sleeps blindly.
//  - Reading or operating a control that does not exist throws ui::DriverError (the test then
//    fails with the dialog, the id and what was wanted in the message).
//  - Every message to another process goes with SendMessageTimeout or PostMessage, so a program
//    that hangs or opens a modal dialog never blocks the test.
//  - Windows are borrowed HWNDs: the driver never owns or destroys them.
//  - Texts are ANSI (the "A" functions), like the programs under test.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ui {

using Ms = std::chrono::milliseconds;

// Long enough for a cold Wine process to show its first window on a loaded machine.
constexpr Ms kDefaultTimeout{10000};
// For "this must not happen" checks and quick state changes inside a running program.
constexpr Ms kShortTimeout{2000};

// An action that could not be carried out at all (no such control, process would not start).
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------
// Processes

// Extra variables for the started program, on top of (and overriding) the test's own.
using Environment = std::vector<std::pair<std::string, std::string>>;

// One started program. Owns its process and thread handles and a job holding it and everything
// it starts; when the object goes away while any of them still runs, all are killed and waited
// for, so a failed test never leaves an orphan behind. Move-only.
class Process {
public:
    // Starts commandLine (program path first, quoted when it has spaces) in workingDir (empty:
    // the test's own folder). Throws DriverError when CreateProcess fails. The first start
    // sets Wine's X11 "Managed" to "N" when it is unset (no window manager on our displays:
    // managed windows cost 2 s each time one is hidden).
    static Process start(const std::string& commandLine, const std::string& workingDir = "",
                         const Environment& extraEnv = {});

    Process() = default;
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD id() const { return id_; }
    HANDLE handle() const { return process_; }  // borrowed; valid while this object lives
    bool running() const;
    // The exit code once the process has ended within timeout; std::nullopt if it still runs.
    std::optional<DWORD> waitForExit(Ms timeout = kDefaultTimeout) const;
    // WaitForInputIdle: true once the program waits for input (its first window is up).
    bool waitForInputIdle(Ms timeout = kDefaultTimeout) const;
    // Ids of the process and of every process it started that still runs (via its job).
    std::vector<DWORD> treeIds() const;
    // Waits until the process and every process it started have ended (a program that hands
    // over to a copy of itself and ends is not done until the copy is); false on time-out.
    bool waitForTreeExit(Ms timeout = kDefaultTimeout) const;
    // Kills the process and everything it started, and waits for them. Harmless when ended.
    void kill(UINT exitCode = 0xDEAD);
    // What each thread of the process is doing, for the message of a test whose program did not
    // end: the system debugger's backtrace of every thread. Meant for a process about to be
    // killed, since attaching may disturb it. Never throws; says why when nothing could be read.
    std::string stacks() const;

private:
    HANDLE process_ = nullptr;
    HANDLE thread_ = nullptr;
    HANDLE job_ = nullptr;
    DWORD id_ = 0;
    void close();
};

// The debugger's backtraces of every thread of processId (see Process::stacks); a debugger that
// does not finish within timeout is ended and what it printed so far returned.
std::string threadStacks(DWORD processId, Ms timeout = Ms(30000));

// Converts a Unix path (as in PEBRIX_BUILD_DIR) to the Windows path Wine maps it to (Z:\...).
// Windows paths come back unchanged.
std::string windowsPath(const std::string& path);
// The Windows path of a file in the build tree (env PEBRIX_BUILD_DIR; else the folder of the
// running test program); relative uses '/' or '\'. Example: buildPath("game/Pebrix.exe").
std::string buildPath(const std::string& relative = "");
// The same for the source tree (env PEBRIX_SOURCE_DIR); throws DriverError when it is unset.
std::string sourcePath(const std::string& relative = "");
// The same for the packager's kit the build made (env PEBRIX_KIT_DIR); throws DriverError when
// it is unset.
std::string kitPath(const std::string& relative = "");
// Quotes one command-line argument the way CommandLineToArgv and the C runtime read it back.
std::string quoteArgument(const std::string& arg);

// ---------------------------------------------------------------------------------------------
// Finding top-level windows and dialogs

// What a top-level window must match. Empty strings and 0 match anything.
struct WindowQuery {
    std::string caption;    // exact window text, unless captionContains
    std::string className;  // exact class name; "#32770" for dialogs and message boxes
    DWORD processId = 0;    // owning process
    bool captionContains = false;
    bool visibleOnly = true;  // ignore hidden windows (most tests want what the user sees)
};

// The first matching top-level window right now, or nullptr.
HWND findWindow(const WindowQuery& query);
// Waits until a matching window exists; nullptr on time-out.
HWND waitForWindow(const WindowQuery& query, Ms timeout = kDefaultTimeout);
// Shorthand: a dialog (#32770) with this exact caption of this process (0: any).
HWND waitForDialog(const std::string& caption, DWORD processId = 0, Ms timeout = kDefaultTimeout);
// A dialog (#32770) of the process or any process it started that has both controls; for dialogs
// whose captions come from a language file, and for the uninstaller's copy of itself.
HWND waitForDialogWith(const Process& process, int idA, int idB, Ms timeout = kDefaultTimeout);
// True once window no longer exists or is hidden; false on time-out.
bool waitForWindowGone(HWND window, Ms timeout = kDefaultTimeout);
// The top-level windows of a process (visible ones only, unless told otherwise), in Z order.
std::vector<HWND> topLevelWindows(DWORD processId, bool visibleOnly = true);
// A multi-line description for failure messages: every top-level window of the process with
// class, caption, rectangle, and its child controls (id, class, text, visible, enabled).
std::string describeWindows(DWORD processId);
// The same for one window and its children.
std::string describeWindow(HWND window);

// Window text (WM_GETTEXT, works across processes); "" when the window is gone.
std::string windowText(HWND window);
std::string className(HWND window);
DWORD windowProcessId(HWND window);
// The window's client rectangle in screen coordinates.
RECT clientRectOnScreen(HWND window);
// Posts WM_CLOSE (the program decides what closing means); returns at once.
void closeWindow(HWND window);
// Brings window to the foreground and waits until it is there; false on time-out.
bool activate(HWND window, Ms timeout = kShortTimeout);

// ---------------------------------------------------------------------------------------------
// Controls by id in a dialog or window

// The child with this control id, or nullptr.
HWND control(HWND parent, int id);
// The child with this id; throws DriverError naming parent and id when there is none.
HWND requireControl(HWND parent, int id);

// The centre of the control in parent's client coordinates (for clickAt and friends).
POINT controlCentre(HWND parent, int id);

// Text of an edit, static, button or any other control (WM_GETTEXT).
std::string controlText(HWND parent, int id);
bool isVisible(HWND parent, int id);  // the control and all its parents are visible
bool isEnabled(HWND parent, int id);
// BM_GETCHECK: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
int checkState(HWND parent, int id);
bool isChecked(HWND parent, int id);  // checkState == BST_CHECKED

// Sets an edit control's text with WM_SETTEXT; the owner gets EN_CHANGE as from typing.
void setEditText(HWND parent, int id, const std::string& text);
// Clicks a button through the button's own handling (BM_CLICK): check boxes and radio buttons
// toggle, the parent gets BN_CLICKED. Returns once the program has handled the click, or after
// at most 250 ms while handling goes on (a modal dialog it opened is running), so a click never
// blocks the test. Throws DriverError when the button is missing, hidden or disabled, as a user
// could not click it either.
void clickButton(HWND parent, int id);
// Posts WM_COMMAND(id, code) from the control to parent, without the button's own handling.
void postCommand(HWND parent, int id, WORD notifyCode = BN_CLICKED);
// Clicks the check box when its state differs from checked (so the program sees the click).
void setChecked(HWND parent, int id, bool checked);

// List boxes. Items and selection are read with LB_GETTEXT / LB_GETCURSEL / LB_GETSELITEMS.
std::vector<std::string> listItems(HWND parent, int id);
int listSelection(HWND parent, int id);                // -1: none (single selection)
std::vector<int> listSelections(HWND parent, int id);  // multiple selection boxes
std::string listSelectedText(HWND parent, int id);     // "" when none
// Selects one item and tells the parent with LBN_SELCHANGE, as a user's click would (handled
// on return, like clickButton).
void selectListItem(HWND parent, int id, int index);
// Selects the first item whose text equals text; false (nothing changed) when there is none.
bool selectListItem(HWND parent, int id, const std::string& text);
// Multiple selection boxes: sets one item's selection state, then LBN_SELCHANGE.
void setListItemSelected(HWND parent, int id, int index, bool selected);

// Combo boxes, the same way (CB_GETLBTEXT / CB_GETCURSEL / CB_SETCURSEL + CBN_SELCHANGE).
std::vector<std::string> comboItems(HWND parent, int id);
int comboSelection(HWND parent, int id);
void selectComboItem(HWND parent, int id, int index);
bool selectComboItem(HWND parent, int id, const std::string& text);

// The window with the keyboard focus in window's thread (GetGUIThreadInfo), or nullptr.
HWND focusedWindow(HWND window);
// Its control id; 0 when nothing has the focus.
int focusedControlId(HWND window);
// The dialog's default push button (DM_GETDEFID); 0 when it has none.
int defaultButtonId(HWND dialog);

// A progress bar's state (PBM_GETPOS, PBM_GETRANGE).
struct Progress {
    int position = 0;
    int low = 0;
    int high = 0;
};
Progress progress(HWND parent, int id);

// ---------------------------------------------------------------------------------------------
// Waiting for a state (each true once it holds, false on time-out)

// Polls condition until it returns true.
bool waitUntil(const std::function<bool()>& condition, Ms timeout = kDefaultTimeout);
bool waitForText(HWND parent, int id, const std::string& text, Ms timeout = kDefaultTimeout);
bool waitForWindowText(HWND window, const std::string& text, Ms timeout = kDefaultTimeout);
bool waitForVisible(HWND parent, int id, bool visible, Ms timeout = kDefaultTimeout);
bool waitForEnabled(HWND parent, int id, bool enabled, Ms timeout = kDefaultTimeout);
bool waitForChecked(HWND parent, int id, bool checked, Ms timeout = kDefaultTimeout);
// Waits until the window's thread has handled everything posted to it so far (a
// SendMessageTimeout round trip); false when it did not answer in time.
bool waitForIdle(HWND window, Ms timeout = kDefaultTimeout);

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse: real input (SendInput after activate), with posted fallbacks

enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// Activates window, then presses and releases vk with the modifiers held. Throws DriverError
// when the window cannot be brought to the foreground.
void pressKey(HWND window, WORD vk, unsigned modifiers = kNone);
void pressEnter(HWND window);
void pressEscape(HWND window);
// Alt+letter, as for a mnemonic (&Next) or a menu.
void pressAlt(HWND window, char letter);
// Types text character by character (VkKeyScan, with Shift where needed) into the focus.
void typeText(HWND window, const std::string& text);
// Fallbacks without the foreground: WM_KEYDOWN/WM_KEYUP or WM_CHAR posted to target itself.
void postKey(HWND target, WORD vk);
void postChar(HWND target, char ch);

enum class MouseButton { Left, Right };
// Moves the real cursor to a point in window's client coordinates.
void moveMouse(HWND window, POINT client);
// Activates window, moves there and clicks (real input).
void clickAt(HWND window, POINT client, MouseButton button = MouseButton::Left);
void doubleClickAt(HWND window, POINT client);
// Fallback without the foreground: button down/up messages posted to window.
void postClickAt(HWND window, POINT client, MouseButton button = MouseButton::Left);

// ---------------------------------------------------------------------------------------------
// Menus. Wine cannot read another process's menus (its menu handles are valid in their own
// process only), so menus are driven, not read: by command id, or by keys as a user would.

// Posts WM_COMMAND(commandId, 0, 0) as choosing the item does. The item's state cannot be
// checked, and the program gets no WM_INITMENUPOPUP first.
void chooseMenuCommand(HWND window, int commandId);
// Alt+menuKey opens the menu bar's menu, itemKey chooses its item (real input).
void chooseMenuByKeys(HWND window, char menuKey, char itemKey);
// An open popup menu (class #32768) of the process (0: any), or nullptr on time-out.
HWND waitForPopupMenu(DWORD processId = 0, Ms timeout = kDefaultTimeout);

// ---------------------------------------------------------------------------------------------
// Message boxes

enum class MessageIcon { None, Information, Warning, Error, Question, Unknown };

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;          // the static with id 0xFFFF
    std::vector<int> buttons;  // ids of the visible buttons (IDOK, IDYES, ...)
    MessageIcon icon = MessageIcon::None;
};

// True when window is a message box: a #32770 dialog with the 0xFFFF text static and nothing but
// buttons and the icon besides (template dialogs have unnamed 0xFFFF labels too).
bool isMessageBox(HWND window);
// Waits for a message box (see isMessageBox) of the process (0: any),
// optionally with this exact caption; std::nullopt on time-out.
std::optional<MessageBoxInfo> waitForMessageBox(DWORD processId = 0,
                                                const std::string& caption = "",
                                                Ms timeout = kDefaultTimeout);
// Reads an open message box; throws DriverError when window is not one.
MessageBoxInfo readMessageBox(HWND window);
// Clicks buttonId (IDOK, IDYES, IDNO, IDCANCEL, ...) and waits until the box is gone; false on
// time-out. Throws DriverError when the box has no such button.
bool dismissMessageBox(HWND window, int buttonId, Ms timeout = kDefaultTimeout);

// ---------------------------------------------------------------------------------------------
// Screenshots and pixels

// A captured picture, pixels as 0x00RRGGBB, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
};

// The window as it is on screen (nullptr: the whole screen), with whatever lies above it.
// Waits for the window's thread to finish painting first; clientOnly limits it to the client
// area. Falls back to PrintWindow when the window is minimised or entirely off screen. Empty
// image when the window is gone.
Image capture(HWND window, bool clientOnly = false);
// Writes a 24-bit PNG; false when the file cannot be written.
bool savePng(const Image& image, const std::string& path);
// The screenshot folder: env PEBRIX_SCREENSHOT_DIR (made if missing), else the temp folder.
std::string screenshotDir();
// Captures window (nullptr: the screen) to <screenshotDir>/<name>.png; returns the file's
// Windows path, or "" when nothing could be captured or written.
std::string saveScreenshot(HWND window, const std::string& name);

}  // namespace ui
