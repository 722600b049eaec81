// Page 6, ProgramGroup: the Start-menu folder for the shortcuts, with the existing folders.
#include "common/WinHandles.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

// Lets the user type or pick the Start-menu folder that receives the shortcuts. The edit field
// holds the answer and the list only offers names: it is filled from the Programs folder once as
// the page opens, and selecting an entry copies it into the field. Next stores the field's text in
// the configuration, Back puts the default name there, and both then end the dialog with a command
// code.
constexpr int kMaxGroupLength = 511;

class ProgramGroupPage : public PageHandler {
public:
    ProgramGroupPage(SetupConfig& config, HWND dialog)
        : PageHandler(config, dialog), list_(item(IDC_LIST)) {}

    bool onInitDialog(HWND dialog) override {
        attachPicture();
        setDialogTexts(dialog, config(), "ProgmanTitle",
                       {{IDC_TEXT1, "ProgmanText1"},
                        {IDC_TEXT2, "ProgmanText2"},
                        {IDC_TEXT3, "ProgmanText3"},
                        {IDC_BACK, "ProgmanBack"},
                        {IDC_NEXT, "ProgmanNext"},
                        {IDCANCEL, "ProgmanCancel"}});
        setText(IDC_EDIT, config().outputProgramGroup());
        // The list has to be filled before the preselection, which looks for the first entry
        // beginning with the default name, ignoring case: "Editor" would also select "Editor
        // Tools". With no such entry nothing is selected.
        fillFolderList();
        // Preselects without touching the edit field: LB_SELECTSTRING sends no notification.
        const std::string preferred = config().defaultShortcutFolderName();
        ::SendMessageA(list_, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(preferred.c_str()));
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned code) override {
        switch (id) {
        case IDC_NEXT: {
            const std::string group = text(IDC_EDIT, kMaxGroupLength);
            // An empty name keeps the page open and leaves the configuration as it was.
            if (group.empty()) return true;
            config().setOutputProgramGroup(group);
            end(cmd::CmdNextPage);
            return true;
        }
        case IDC_BACK:
            // Going back drops whatever was typed or picked.
            config().setOutputProgramGroup(config().defaultShortcutFolderName());
            end(cmd::CmdPrevPage);
            return true;
        case IDCANCEL: cancelPage(); return true;
        case IDC_LIST:
            if (code != LBN_SELCHANGE) return false;
            copySelectionToEdit();
            return true;
        default: return false;
        }
    }

private:
    // The sub-folders of the user's Start-menu Programs folder (the list box sorts them).
    void fillFolderList() {
        const std::string pattern = config().get("StartMenuPrograms") + "\\*.*";
        WIN32_FIND_DATAA found{};
        win::FindHandle search(::FindFirstFileA(pattern.c_str(), &found));
        // When the search finds nothing the list stays empty, and a name can still be typed.
        if (!search) return;
        do {
            // Skips "." and "..", and with them any folder whose name starts with a dot.
            if (found.cFileName[0] == '.') continue;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            ::SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
        } while (::FindNextFileA(search.get(), &found));
    }

    void copySelectionToEdit() {
        std::string selected;
        if (selectedListText(list_, selected)) setText(IDC_EDIT, selected);
    }

    HWND list_;
};

}  // namespace

INT_PTR runProgramGroupPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<ProgramGroupPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_PROGRAM_GROUP, owner, factory);
}
