// The Exit Setup dialog's handler and confirmExit.
#include "setup/ExitSetupDialog.h"

#include "common/DialogHandler.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/ProcessState.h"

namespace {

class ExitSetupHandler : public DialogHandler {
public:
    ExitSetupHandler(SetupConfig& config, HWND dialog) : DialogHandler(dialog), config_(config) {}

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config_, "ExitSetupTitle",
                       {{IDC_TEXT1, "ExitSetupText1"},
                        {IDC_TEXT2, "ExitSetupText2"},
                        {IDC_TEXT3, "ExitSetupText3"},
                        {IDC_BACK, "ExitResume"},
                        {IDC_EXIT_SETUP, "ExitExit"}});
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDC_EXIT_SETUP:
        case IDCANCEL: end(cmd::CmdFinish); return true;
        case IDC_BACK: end(cmd::CmdResume); return true;
        default: return false;
        }
    }

private:
    const SetupConfig& config_;
};

}  // namespace

bool confirmExit(HWND owner, SetupConfig& config) {
    DialogFactoryFor<ExitSetupHandler, SetupConfig> factory(config);
    const bool leave =
        runModalDialog(setup::instance(), IDD_EXIT_SETUP, owner, factory) == cmd::CmdFinish;
    if (leave) setup::setCancelled();
    return leave;
}
