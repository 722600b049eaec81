// Page 7, Start: the summary of where the product will go.
#include "resources/setup/SetupResources.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/WizardRules.h"
#include "setup/config/SetupConfig.h"

namespace {

// Sums up the choices made so far before the user goes on. The page asks for nothing: it reads the
// application folder and the shortcut folder from the configuration as it opens, joins them with
// two configured texts and puts the result in the edit field. Its buttons go to standardCommand.
class StartSummaryPage : public PageHandler {
public:
    StartSummaryPage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "StartTitle",
                       {{IDC_TEXT1, "StartSText1"},
                        {IDC_TEXT2, "StartSText2"},
                        {IDC_BACK, "StartBack"},
                        {IDC_NEXT, "StartNext"},
                        {IDCANCEL, "StartCancel"}});
        // Built on each opening, so a folder changed after going back shows up here.
        const std::string summary =
            wizard::startSummary(config().get("StartEText1"), config().appDir(),
                                 config().get("StartEText2"), config().outputProgramGroup());
        setText(IDC_EDIT, summary);
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        return standardCommand(id);
    }
};

}  // namespace

INT_PTR runStartPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<StartSummaryPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_START, owner, factory);
}
