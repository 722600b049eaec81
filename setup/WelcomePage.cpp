// Page 1, Welcome: four lines of text; Back only when a Language page comes before.
#include "resources/setup/SetupResources.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

class WelcomePage : public PageHandler {
public:
    WelcomePage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "WelcomeTitle",
                       {{IDC_TEXT1, "WelcomeText1"},
                        {IDC_TEXT2, "WelcomeText2"},
                        {IDC_TEXT3, "WelcomeText3"},
                        {IDC_TEXT4, "WelcomeText4"},
                        {IDC_BACK, "WelcomeBack"},
                        {IDC_NEXT, "WelcomeNext"},
                        {IDCANCEL, "WelcomeCancel"}});
        if (!config().getBool("DlgLanguageDialog")) show(IDC_BACK, false);
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        return standardCommand(id);
    }
};

}  // namespace

INT_PTR runWelcomePage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<WelcomePage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_WELCOME, owner, factory);
}
