// Page 9, Finish: the last page, with the view-readme and run-application boxes.
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

// Shows the closing page and records two follow-up choices in the configuration; it launches
// nothing itself. Initialisation sets each box from its show and checked settings, and from then
// on the controls alone hold the state. Finish reads both boxes back and ends the page with
// CmdNextPage.
class FinishPage : public PageHandler {
public:
    FinishPage(SetupConfig& config, HWND /*dialog*/) : PageHandler(config) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture(dialog);
        setDialogTexts(dialog, config(), "FinishTitle",
                       {{IDC_TEXT1, "FinishText1"},
                        {IDC_TEXT2, "FinishText2"},
                        {IDC_BACK, "FinishBack"},
                        {IDC_FINISH, "FinishFinish"}});
        setUpBox(dialog, IDC_CHECK_README, config().showViewReadme(), config().viewReadmeChecked(),
                 "FinishCheck1");
        setUpBox(dialog, IDC_CHECK_RUN, config().showRunApplication(),
                 config().runApplicationChecked(), "FinishCheck2");
        centreOnDesktop(dialog);
        return true;
    }

    // Only Finish ends the page: there is no Cancel, and Esc and the close box do nothing.
    bool onCommand(HWND dialog, unsigned id, unsigned /*code*/) override {
        if (id == IDC_FINISH) {
            // Both choices are stored before the page ends, so they are in the configuration when
            // runFinishPage returns.
            config().setViewReadmeChosen(isChecked(dialog, IDC_CHECK_README));
            config().setRunApplicationChosen(isChecked(dialog, IDC_CHECK_RUN));
            endPage(dialog, cmd::CmdNextPage);
            return true;
        }
        return id == IDCANCEL;
    }

private:
    // A hidden box is also cleared: shown false with checked true still ends unchecked, so Finish
    // stores false for an option the user never saw.
    void setUpBox(HWND dialog, int id, bool shown, bool checked, const char* textSetting) {
        HWND box = ::GetDlgItem(dialog, id);
        if (shown) {
            ::ShowWindow(box, SW_SHOW);
            ::SetWindowTextA(box, config().get(textSetting).c_str());
            ::CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
        } else {
            ::ShowWindow(box, SW_HIDE);
            ::CheckDlgButton(dialog, id, BST_UNCHECKED);
        }
    }

    static bool isChecked(HWND dialog, int id) {
        // Compares with BST_CHECKED because the call returns a state, not a bool; an indeterminate
        // box would count as not chosen.
        return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    }
};

}  // namespace

INT_PTR runFinishPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<FinishPage> factory(config);
    return runModalDialog(IDD_FINISH, owner, factory);
}
