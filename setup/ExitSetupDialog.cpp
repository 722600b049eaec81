// The Exit Setup dialog's handler and confirmExit.
#include "setup/ExitSetupDialog.h"

#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogHandler.h"
#include "setup/DialogTexts.h"

namespace {

// Asks whether to leave or resume in a modal dialog of its own and reduces the result to a bool.
// When a page's handler calls confirmExit, that handler waits until the question is answered, and
// an exception raised here is rethrown into it by runModalDialog.
class ExitSetupHandler : public DialogHandler {
public:
    ExitSetupHandler(SetupConfig& config, HWND /*dialog*/) : DialogHandler(config) {}

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config(), "ExitSetupTitle",
                       {{IDC_TEXT1, "ExitSetupText1"},
                        {IDC_TEXT2, "ExitSetupText2"},
                        {IDC_TEXT3, "ExitSetupText3"},
                        {IDC_BACK, "ExitResume"},
                        {IDC_EXIT_SETUP, "ExitExit"}});
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND dialog, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDC_EXIT_SETUP:
        // Esc and the close box arrive as IDCANCEL, so dismissing the question means leaving, not
        // returning to the page.
        case IDCANCEL: ::EndDialog(dialog, cmd::CmdFinish); return true;
        case IDC_BACK: ::EndDialog(dialog, cmd::CmdResume); return true;
        default: return false;
        }
    }
};

}  // namespace

bool confirmExit(HWND owner, SetupConfig& config) {
    DialogFactoryFor<ExitSetupHandler> factory(config);
    return runModalDialog(IDD_EXIT_SETUP, owner, factory) == cmd::CmdFinish;
}
