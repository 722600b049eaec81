// Page 1, Welcome: four lines of text; Back only when a Language page comes before.
#include "resources/setup/SetupResources.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

// Opens the wizard with texts taken from the configuration and adapts its buttons to the
// configured pages. The choice is made once, while the dialog is initialised; afterwards commands
// go to the shared handling.
class WelcomePage : public PageHandler {
public:
    WelcomePage(SetupConfig& config, HWND /*dialog*/) : PageHandler(config) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture(dialog);
        setDialogTexts(dialog, config(), "WelcomeTitle",
                       {{IDC_TEXT1, "WelcomeText1"},
                        {IDC_TEXT2, "WelcomeText2"},
                        {IDC_TEXT3, "WelcomeText3"},
                        {IDC_TEXT4, "WelcomeText4"},
                        {IDC_BACK, "WelcomeBack"},
                        {IDC_NEXT, "WelcomeNext"},
                        {IDCANCEL, "WelcomeCancel"}});
        // Without the language dialog there is no page to return to. The button is hidden and not
        // removed, so setting its text above works in both cases.
        if (!config().getBool("DlgLanguageDialog"))
            ::ShowWindow(::GetDlgItem(dialog, IDC_BACK), SW_HIDE);
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND dialog, unsigned id, unsigned /*code*/) override {
        // No command needs a case for the hidden Back button, since the user cannot press it.
        return standardCommand(dialog, id);
    }
};

}  // namespace

INT_PTR runWelcomePage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<WelcomePage> factory(config);
    return runModalDialog(IDD_WELCOME, owner, factory);
}
