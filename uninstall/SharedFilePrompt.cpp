// The shared-file prompt. It runs on the removal thread, so the exception carrier it goes
// through is that thread's own.
#include "uninstall/SharedFilePrompt.h"

#include "common/DialogHandler.h"
#include "common/WinException.h"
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

// Not centred, and its template title stays unless the log carries a translation.
class SharedFilePrompt : public DialogHandler {
public:
    SharedFilePrompt(const PromptTexts& texts, HWND dialog)
        : DialogHandler(dialog), texts_(texts) {}

    bool onInitDialog(HWND /*dialog*/) override {
        try {
            setText(IDC_UN_TEXT, texts_.question);
            const std::string title = texts_.document.fixedText(uninstall_texts::kSharedTitle);
            if (!title.empty()) setCaption(title);
            applyTranslatedTexts(window(), texts_.document,
                                 {{IDC_UN_YES, uninstall_texts::kSharedYes},
                                  {IDC_UN_YES_TO_ALL, uninstall_texts::kSharedYesToAll},
                                  {IDC_UN_NO, uninstall_texts::kSharedNo},
                                  {IDC_UN_NO_TO_ALL, uninstall_texts::kSharedNoToAll}});
        } catch (...) {
            // Out of memory at worst: the template's English stays and the question is asked.
        }
        return true;
    }

    // Only the four buttons end it, each with its own id; Esc and the close box do nothing.
    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDC_UN_YES:
        case IDC_UN_NO:
        case IDC_UN_YES_TO_ALL:
        case IDC_UN_NO_TO_ALL: end(id); return true;
        default: return false;
        }
    }

private:
    const PromptTexts& texts_;
};

}  // namespace

INT_PTR askSharedFile(HWND owner, const UninstallDocument& document, const std::string& path) {
    const PathParts parts = splitAtLastBackslash(path);
    const PromptTexts texts{
        sharedFileQuestion(document.text(TXT_UN_SHARED_FILE_QUESTION), parts.name, parts.folder),
        document};
    DialogFactoryFor<SharedFilePrompt, const PromptTexts> factory(texts);
    try {
        return runModalDialog(instance(), IDD_UN_SHARED_FILE, owner, factory);
    } catch (const WinException&) {
        return -1;  // the prompt could not be shown; the caller keeps the file
    }
}

}  // namespace uninstall
