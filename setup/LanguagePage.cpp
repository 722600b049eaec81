// Page 0, Language: the offered languages; picking another reloads the texts.
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

class LanguagePage : public PageHandler {
public:
    LanguagePage(SetupConfig& config, HWND dialog)
        : PageHandler(config, dialog), list_(item(IDC_LIST)) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "LanguageTitle",
                       {{IDC_TEXT1, "LanguageText1"},
                        {IDC_NEXT, "LanguageNext"},
                        {IDCANCEL, "LanguageCancel"}});
        std::string entry;
        for (std::size_t i = 0; config().languageEntry(i, entry); ++i)
            ::SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        // The list box's own prefix search from the top, ignoring letter case.
        const std::string preferred = config().get("DefaultSetupLanguage");
        ::SendMessageA(list_, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(preferred.c_str()));
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDC_NEXT: {
            std::string chosen;
            // Nothing selected keeps the language in use.
            if (selectedListText(list_, chosen) && chosen != config().get("DefaultSetupLanguage"))
                config().switchLanguage(chosen);
            end(cmd::CmdNextPage);
            return true;
        }
        case IDCANCEL: cancelPage(); return true;
        default: return false;
        }
    }

private:
    HWND list_;
};

}  // namespace

INT_PTR runLanguagePage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<LanguagePage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_LANGUAGE, owner, factory);
}
