// Page 4, UserInfo: three fields the user may fill in; nothing typed here is kept.
#include "resources/setup/SetupResources.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

class UserInfoPage : public PageHandler {
public:
    UserInfoPage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "UserInfoTitle",
                       {{IDC_TEXT1, "UserInfoText1"},
                        {IDC_TEXT2, "UserInfoText2"},
                        {IDC_TEXT3, "UserInfoText3"},
                        {IDC_TEXT4, "UserInfoText4"},
                        {IDC_BACK, "UserInfoBack"},
                        {IDC_NEXT, "UserInfoNext"},
                        {IDCANCEL, "UserInfoCancel"}});
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        return standardCommand(id);
    }
};

}  // namespace

INT_PTR runUserInfoPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<UserInfoPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_USER_INFO, owner, factory);
}
