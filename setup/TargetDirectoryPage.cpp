// Page 5, TargetDirectory: the application folder, with Browse and the disk space lines.
#include "common/DiskSpace.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/FolderBrowser.h"
#include "setup/FullPath.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/TargetFolderCheck.h"
#include "setup/WizardPages.h"
#include "setup/WizardRules.h"
#include "setup/config/SetupConfig.h"

#include <cstdint>
#include <vector>

namespace {

// The edit field's text is taken up to this length.
constexpr int kMaxFolderLength = 511;

// Lets the user type or browse for the application folder and checks it before the wizard goes on.
// The edit field holds the candidate, and the configuration receives it only on Next, where
// targetFolderRefusal can send the user back to the field. When a space requirement is configured,
// required_ is read first and updateSpace then compares it with the free space to switch Next on
// or off, both as the page opens and after Browse.
class TargetDirectoryPage : public PageHandler {
public:
    TargetDirectoryPage(SetupConfig& config, HWND dialog) : PageHandler(config, dialog) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "TargetDirTitle",
                       {{IDC_TEXT1, "TargetDirText1"},
                        {IDC_TEXT2, "TargetDirText2"},
                        {IDC_TEXT3, "TargetDirText3"},
                        {IDC_TEXT4, "TargetDirText4"},
                        {IDC_BROWSE, "TargetDirBrowse"},
                        {IDC_BACK, "TargetDirBack"},
                        {IDC_NEXT, "TargetDirNext"},
                        {IDCANCEL, "TargetDirCancel"}});
        const std::string appDir = config().appDir();
        setText(IDC_EDIT, appDir);
        required_ = config().getNumber("RequiredDiskSpace", 10);
        // A requirement of 0 means no space check: the four lines are hidden and Next is not
        // disabled for lack of space.
        if (required_ == 0) {
            for (int id : {IDC_SPACE_REQUIRED_LABEL, IDC_SPACE_REQUIRED, IDC_SPACE_FREE_LABEL,
                           IDC_SPACE_FREE})
                show(id, false);
        } else {
            setText(IDC_SPACE_REQUIRED_LABEL, config().get("TargetDirText5"));
            setText(IDC_SPACE_FREE_LABEL, config().get("TargetDirText7"));
            setText(IDC_SPACE_REQUIRED, wizard::kilobytesText(required_));
            updateSpace(appDir);
        }
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDC_NEXT: {
            const std::string folder = text(IDC_EDIT, kMaxFolderLength);
            if (folder.empty()) return true;
            // targetFolderRefusal reads the folder from the configuration, so the new one must be
            // stored before the check. The earlier one is kept to be put back on a refusal.
            const std::string chosen = config().appDir();
            config().setAppDir(fullPath(folder));
            // A folder Windows cannot use is refused here, while the user can still pick
            // another: the page stays, with the folder as it was typed.
            const std::string refusal = targetFolderRefusal(config());
            if (!refusal.empty()) {
                config().setAppDir(chosen);
                ::MessageBoxA(window(), refusal.c_str(),
                              config().message(MSG_SETUP_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
                return true;
            }
            end(cmd::CmdNextPage);
            return true;
        }
        case IDC_BACK:
            // Back returns to the default folder, whatever was typed or browsed.
            config().setAppDir(config().defaultInstallationPath());
            end(cmd::CmdPrevPage);
            return true;
        case IDC_BROWSE: browse(); return true;
        case IDCANCEL: cancelPage(); return true;
        default: return false;
        }
    }

private:
    void browse() {
        std::string folder;
        if (!browseForFolder(window(), config().get("ChooseDirText1"),
                             config().get("ChooseDirTitle"), folder))
            return;
        // The picked folder and the default directory name together give the target; it goes to
        // the edit field only, so Next still checks it.
        const std::string target = wizard::browsedTarget(folder, config().defaultDirectoryName());
        setText(IDC_EDIT, target);
        if (required_ != 0) updateSpace(target);
    }

    // Free space is compared and shown in full 64 bits: a cut to 32 bits would show a nearly
    // empty disk on a volume of several terabytes.
    void updateSpace(const std::string& path) {
        const std::uint64_t free = freeDiskSpaceKB(path);
        // Exactly enough is enough: with 5000 KB required, 5000 free enables Next and 4999
        // disables it.
        enable(IDC_NEXT, free >= required_);
        setText(IDC_SPACE_FREE, wizard::kilobytesText(free));
    }

    // In kilobytes, like the free space it is compared with; set in onInitDialog before any
    // comparison.
    std::uint32_t required_ = 0;
};

}  // namespace

INT_PTR runTargetDirectoryPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<TargetDirectoryPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_TARGET_DIRECTORY, owner, factory);
}
