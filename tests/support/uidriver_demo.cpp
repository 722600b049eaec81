// A tiny dialog program whose every control shows the effect of what the UI driver does.
//
//   uidriver_demo [exit code] [--spawn-child | --child]
// Closing the dialog (Esc, the close box) ends the program with the given exit code.
// --spawn-child also starts a second copy (--child, caption "UI driver demo child"), so a
// test can check that ending the first one ends what it started.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "uidriver_demo_ids.h"

namespace {

// WinMain stores what parse returns in g_options before the dialog opens, so the handlers can read
// the options without a parameter.
struct Options {
    int exitCode = 0;
    bool spawnChild = false;
    bool child = false;
};

Options g_options;
int g_changes = 0;

// The icons the Ask button's message box can show, chosen in the combo box.
const struct {
    // onInit adds these names to the combo box in array order, and ask and onCommand use the
    // selection index directly as an index here, so the combo box must keep that order.
    const char* name;
    UINT style;
} kIcons[] = {{"Warning", MB_ICONWARNING},
              {"Information", MB_ICONINFORMATION},
              {"Error", MB_ICONERROR},
              {"Question", MB_ICONQUESTION}};

// Text longer than 511 characters comes back cut to fit the buffer and its terminator.
std::string text(HWND dlg, int id) {
    char buffer[512] = {};
    GetDlgItemTextA(dlg, id, buffer, sizeof buffer);
    return buffer;
}

void startChild() {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    // The path is quoted because it may hold spaces. The child gets exit code 7 and no
    // --spawn-child, so it starts no further copy.
    std::string cmd = std::string("\"") + module + "\" 7 --child";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        // Closing these handles does not end the child; it runs on independently of this process.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void onInit(HWND dlg) {
    if (g_options.child) SetWindowTextA(dlg, "UI driver demo child");
    for (const char* item : {"Alpha", "Beta", "Gamma"})
        SendDlgItemMessageA(dlg, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    for (const auto& icon : kIcons)
        SendDlgItemMessageA(dlg, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(icon.name));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the icon name for row 0 has to be written by hand on
    // the next line.
    SendDlgItemMessageA(dlg, IDC_COMBO, CB_SETCURSEL, 0, 0);
    SetDlgItemTextA(dlg, IDC_ICON_NAME, kIcons[0].name);
    // The range is packed as low and high word: 0 to 50. Position 20 therefore draws the bar 40
    // percent full.
    SendDlgItemMessageA(dlg, IDC_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 50));
    SendDlgItemMessageA(dlg, IDC_PROGRESS, PBM_SETPOS, 20, 0);
    char greeting[256] = {};
    GetEnvironmentVariableA("PEBRIX_DEMO_GREETING", greeting, sizeof greeting);
    SetDlgItemTextA(dlg, IDC_GREETING, greeting);
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    SetDlgItemTextA(dlg, IDC_FOLDER, folder);
    if (g_options.spawnChild) startChild();
}

void ask(HWND dlg) {
    LRESULT sel = SendDlgItemMessageA(dlg, IDC_COMBO, CB_GETCURSEL, 0, 0);
    // With nothing selected CB_GETCURSEL gives -1; the box then opens without an icon instead of
    // indexing outside the table.
    UINT icon = sel >= 0 && sel < LRESULT(sizeof kIcons / sizeof kIcons[0]) ? kIcons[sel].style : 0;
    // MessageBoxA runs its own message loop and returns once the box is answered, so the answer
    // label changes only after that.
    int answer = MessageBoxA(dlg, "Proceed with the demo?", "Demo question", MB_YESNO | icon);
    SetDlgItemTextA(dlg, IDC_ANSWER, answer == IDYES ? "yes" : answer == IDNO ? "no" : "other");
}

void onCommand(HWND dlg, int id, int code) {
    switch (id) {
    case IDC_COPY: SetDlgItemTextA(dlg, IDC_ECHO, text(dlg, IDC_EDIT).c_str()); break;
    case IDC_MARK: SetDlgItemTextA(dlg, IDC_ECHO, "marked"); break;
    // The menu item writes another text than the Mark button, so a reader of the label can tell
    // which of the two arrived.
    case IDM_MARK: SetDlgItemTextA(dlg, IDC_ECHO, "marked by menu"); break;
    case IDC_EDIT:
        // An edit control also reports focus and scrolling through WM_COMMAND; only real text
        // changes may raise the count.
        if (code == EN_CHANGE)
            SetDlgItemTextA(dlg, IDC_CHANGES, std::to_string(++g_changes).c_str());
        break;
    case IDC_CHECK:
        if (code == BN_CLICKED)
            SetDlgItemTextA(
                dlg, IDC_CLICKS,
                IsDlgButtonChecked(dlg, IDC_CHECK) == BST_CHECKED ? "checked" : "unchecked");
        break;
    case IDC_LIST:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            LRESULT sel = SendDlgItemMessageA(dlg, IDC_LIST, LB_GETCURSEL, 0, 0);
            char item[64] = {};
            // Without a selection the item stays empty, and LB_GETTEXT is not asked for row -1.
            if (sel != LB_ERR)
                SendDlgItemMessageA(dlg, IDC_LIST, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(item));
            // A double click on the first row shows "double Alpha", while a plain selection of it
            // shows "Alpha".
            std::string shown = (code == LBN_DBLCLK ? "double " : "") + std::string(item);
            SetDlgItemTextA(dlg, IDC_SELECTION, shown.c_str());
        }
        break;
    case IDC_COMBO:
        if (code == CBN_SELCHANGE) {
            LRESULT sel = SendDlgItemMessageA(dlg, IDC_COMBO, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && sel < LRESULT(sizeof kIcons / sizeof kIcons[0]))
                SetDlgItemTextA(dlg, IDC_ICON_NAME, kIcons[sel].name);
        }
        break;
    case IDC_ASK: ask(dlg); break;
    // The dialog manager turns both Esc and the close box into IDCANCEL, so they share the way out
    // with the menu's exit item.
    case IDCANCEL:
    case IDM_EXIT: EndDialog(dlg, g_options.exitCode); break;
    default: break;
    }
}

INT_PTR CALLBACK demoProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    // Nothing may unwind out of a dialog procedure.
    try {
        switch (message) {
        // TRUE lets the system give the focus to the first tab stop.
        case WM_INITDIALOG: onInit(dlg); return TRUE;
        case WM_COMMAND: onCommand(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        default: return FALSE;
        }
    } catch (...) {
        return FALSE;
    }
}

// Arguments may come in any order. Anything that is not a known switch is read as the exit code,
// the last one wins, and atoi makes 0 of text without a leading number.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--spawn-child") == 0)
            o.spawnChild = true;
        else if (std::strcmp(argv[i], "--child") == 0)
            o.child = true;
        else
            o.exitCode = std::atoi(argv[i]);
    }
    return o;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_options = parse(__argc, __argv);
    // The progress bar's window class must be registered before the dialog template that uses it
    // is loaded.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_DEMO), nullptr, demoProc, 0);
    // DialogBoxParamA returns -1 when it cannot create the dialog, which becomes exit code 255;
    // otherwise the value given to EndDialog passes through.
    return result == -1 ? 255 : static_cast<int>(result);
}
