// Page 3, Readme: the readme text.
#include "resources/setup/SetupResources.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

// Shows the readme in the edit field of a modal dialog. The text is read from the file named by
// Readme_Pathname as the page opens, and the buttons are left to standardCommand, so the page
// itself keeps no answer.
class ReadmePage : public PageHandler {
public:
    ReadmePage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config(), "ReadmeTitle",
                       {{IDC_TEXT1, "ReadmeText1"},
                        {IDC_BACK, "ReadmeBack"},
                        {IDC_NEXT, "ReadmeNext"},
                        {IDCANCEL, "ReadmeCancel"}});
        setText(IDC_EDIT, readTextFile(config().get("Readme_Pathname")));
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        return standardCommand(id);
    }
};

}  // namespace

INT_PTR runReadmePage(HWND owner, SetupConfig& config) {
    // The factory carries config to the page, which can be built only once the dialog window
    // exists.
    DialogFactoryFor<ReadmePage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_README, owner, factory);
}
