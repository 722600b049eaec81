// reinstallCheck: the per-product key, the Reinstall dialog and the three answers.
#include "setup/ReinstallCheck.h"

#include <windows.h>

#include <string>

#include "common/DialogHandler.h"
#include "common/ProcessStart.h"
#include "common/RegKey.h"
#include "install/UninstallRegistration.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/ProcessState.h"
#include "setup/WizardRules.h"
#include "setup/config/SetupConfig.h"

namespace {

// The values read here hold a path; the system keeps longer ones, the installer never wrote any.
constexpr DWORD kMaxValueBytes = 260;

class ReinstallHandler : public DialogHandler {
public:
    ReinstallHandler(SetupConfig& config, HWND dialog) : DialogHandler(dialog), config_(config) {}

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config_, "ReinstallDialogTitle",
                       {{IDC_TEXT1, "ReinstallDialogText"},
                        {IDC_REINSTALL_YES, "ReinstallDialogYes"},
                        {IDC_REINSTALL_NO, "ReinstallDialogNo"},
                        {IDC_REINSTALL_CANCEL, "ReinstallDialogCancel"}});
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        switch (id) {
        case IDC_REINSTALL_YES: end(cmd::ReinstallYes); return true;
        case IDC_REINSTALL_NO: end(cmd::ReinstallNo); return true;
        case IDC_REINSTALL_CANCEL:
        case IDCANCEL: end(cmd::ReinstallCancel); return true;
        default: return false;
        }
    }

private:
    const SetupConfig& config_;
};

// A text value of at most kMaxValueBytes; false when it cannot be read as text.
bool readText(const win::RegKey& key, const char* name, std::string& out) {
    // The stored text need not end in a terminator: keep one byte spare for it.
    char buffer[kMaxValueBytes + 1] = {};
    DWORD size = kMaxValueBytes;
    DWORD type = 0;
    if (key.queryValue(name, &type, buffer, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    buffer[size < kMaxValueBytes ? size : kMaxValueBytes] = '\0';
    out = buffer;
    return true;
}

std::string productKeyPath(const SetupConfig& config) {
    return "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" + config.companyName() + "\\" +
           config.productName() + "\\" + config.productVersion();
}

// The product's entry in the list of installed programs, opened for reading.
bool openProgramListEntry(const SetupConfig& config, win::RegKey& key) {
    const std::string path = std::string(kUninstallKeyPrefix) + config.productName();
    return key.open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE) == ERROR_SUCCESS;
}

// Starts the product's registered uninstaller; false when the key, the value or the start fails.
bool startUninstaller(const SetupConfig& config) {
    win::RegKey key;
    if (!openProgramListEntry(config, key)) return false;
    std::string command;
    if (!readText(key, "UninstallString", command)) return false;
    const std::string program = wizard::unquotedProgram(command);
    StartOptions options;
    options.currentFolder = wizard::folderPart(program);
    return static_cast<bool>(startProgram(command, std::string(), options));
}

}  // namespace

void proposeInstalledLocation(SetupConfig& config) {
    if (config.productName().empty()) return;
    win::RegKey key;
    if (!openProgramListEntry(config, key)) return;
    std::string folder;
    if (readText(key, "InstallLocation", folder) && !folder.empty()) config.setTargetFolder(folder);
}

bool reinstallCheck(SetupConfig& config) {
    win::RegKey productKey;
    if (productKey.open(HKEY_LOCAL_MACHINE, productKeyPath(config), KEY_QUERY_VALUE) !=
        ERROR_SUCCESS)
        return true;  // a first installation

    DialogFactoryFor<ReinstallHandler, SetupConfig> factory(config);
    const INT_PTR answer = runModalDialog(setup::instance(), IDD_REINSTALL, nullptr, factory);

    if (answer == cmd::ReinstallYes) {
        productKey.close();
        if (startUninstaller(config)) return false;  // the uninstaller takes over
        ::MessageBoxA(nullptr, config.get("ReinstallDialogError1").c_str(), "Setup",
                      MB_OK | MB_ICONWARNING);
        return true;
    }
    if (answer == cmd::ReinstallNo) {
        std::string value;
        if (readText(productKey, "AppDir", value)) {
            config.set("DefaultInstallationPath", value);
            config.setAppDir(value);
        }
        if (readText(productKey, "AppShortcutFolder", value)) {
            config.set("DefaultShortcutFolderName", value);
            config.setOutputProgramGroup(value);
        }
        return true;
    }
    return false;  // Cancel
}
