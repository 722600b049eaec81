// Page 2, License: the licence text; Yes goes on, No asks whether to leave.
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

class LicensePage : public PageHandler {
public:
    LicensePage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config(), "LicenseTitle",
                       {{IDC_TEXT1, "LicenseText1"},
                        {IDC_TEXT2, "LicenseText2"},
                        {IDC_BACK, "LicenseBack"},
                        {IDYES, "LicenseYes"},
                        {IDNO, "LicenseNo"}});
        setText(IDC_EDIT, readTextFile(config().get("License_Pathname")));
        centreOnDesktop(dialog);
        focus(IDC_EDIT);
        return false;  // the focus is set
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDYES: end(cmd::CmdNextPage); return true;
        case IDC_BACK: end(cmd::CmdPrevPage); return true;
        case IDNO:
        case IDCANCEL: cancelPage(); return true;
        default: return false;
        }
    }
};

}  // namespace

INT_PTR runLicensePage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<LicensePage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_LICENSE, owner, factory);
}
