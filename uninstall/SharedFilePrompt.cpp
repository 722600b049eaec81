// The shared-file prompt: a plain dialog procedure, since it runs on the removal thread and
// needs nothing of the dialog objects.
#include "uninstall/SharedFilePrompt.h"

#include "uninstall/TextTemplate.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

INT_PTR CALLBACK promptProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The question was filled in by askSharedFile; nothing here can throw.
        ::SetDlgItemTextA(window, IDC_UN_TEXT, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_UN_YES:
        case IDC_UN_NO:
        case IDC_UN_YES_TO_ALL:
        case IDC_UN_NO_TO_ALL: ::EndDialog(window, LOWORD(wParam)); return TRUE;
        default: return FALSE;  // Esc and the close box do nothing
        }
    default: return FALSE;
    }
}

}  // namespace

INT_PTR askSharedFile(HWND owner, const UninstallDocument& document, const std::string& path) {
    const PathParts parts = splitAtLastBackslash(path);
    const std::string question =
        sharedFileQuestion(document.text(TXT_UN_SHARED_FILE_QUESTION), parts.name, parts.folder);
    return ::DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_UN_SHARED_FILE), owner,
                             promptProcedure, reinterpret_cast<LPARAM>(question.c_str()));
}

}  // namespace uninstall
