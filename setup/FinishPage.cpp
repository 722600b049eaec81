// Page 9, Finish: the last page, with the view-readme and run-application boxes.
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

class FinishPage : public PageHandler {
public:
    FinishPage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "FinishTitle",
                       {{IDC_TEXT1, "FinishText1"},
                        {IDC_TEXT2, "FinishText2"},
                        {IDC_BACK, "FinishBack"},
                        {IDC_FINISH, "FinishFinish"}});
        setUpBox(IDC_CHECK_README, config().showViewReadme(), config().viewReadmeChecked(),
                 "FinishCheck1");
        setUpBox(IDC_CHECK_RUN, config().showRunApplication(), config().runApplicationChecked(),
                 "FinishCheck2");
        centreOnDesktop(dialog);
        return true;
    }

    // Only Finish ends the page: there is no Cancel, and Esc and the close box do nothing.
    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        if (id == IDC_FINISH) {
            config().setViewReadmeChosen(checked(IDC_CHECK_README));
            config().setRunApplicationChosen(checked(IDC_CHECK_RUN));
            end(cmd::CmdNextPage);
            return true;
        }
        return id == IDCANCEL;
    }

private:
    // A box that is not shown is left unchecked, so a hidden choice is never taken.
    void setUpBox(int id, bool shown, bool checkedAtStart, const char* textSetting) {
        show(id, shown);
        if (shown) setText(id, config().get(textSetting));
        check(id, shown && checkedAtStart);
    }
};

}  // namespace

INT_PTR runFinishPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<FinishPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_FINISH, owner, factory);
}
