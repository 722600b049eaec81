// The shared-file prompt: a plain dialog procedure, since it runs on the removal thread and
// needs nothing of the dialog objects.
#include "uninstall/SharedFilePrompt.h"

#include "install/log/UninstallTexts.h"
#include "uninstall/TextTemplate.h"
#include "uninstall/TranslatedTexts.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

// What the prompt shows; made by askSharedFile before the dialog exists.
struct PromptTexts {
    std::string question;
    const UninstallDocument& document;
};

INT_PTR CALLBACK promptProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Nothing here may throw: an exception cannot leave a dialog procedure.
        try {
            const auto& texts = *reinterpret_cast<const PromptTexts*>(lParam);
            ::SetDlgItemTextA(window, IDC_UN_TEXT, texts.question.c_str());
            const std::string title = texts.document.fixedText(uninstall_texts::kSharedTitle);
            if (!title.empty()) ::SetWindowTextA(window, title.c_str());
            applyTranslatedTexts(window, texts.document,
                                 {{IDC_UN_YES, uninstall_texts::kSharedYes},
                                  {IDC_UN_YES_TO_ALL, uninstall_texts::kSharedYesToAll},
                                  {IDC_UN_NO, uninstall_texts::kSharedNo},
                                  {IDC_UN_NO_TO_ALL, uninstall_texts::kSharedNoToAll}});
        } catch (...) {
            // Out of memory at worst: the template's English stays.
        }
        return TRUE;
    }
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
    const PromptTexts texts{
        sharedFileQuestion(document.text(TXT_UN_SHARED_FILE_QUESTION), parts.name, parts.folder),
        document};
    return ::DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_UN_SHARED_FILE), owner,
                             promptProcedure, reinterpret_cast<LPARAM>(&texts));
}

}  // namespace uninstall
