// requirementCheck: the six systems in their order, each against its switch.
#include "setup/RequirementCheck.h"

#include "common/WindowsVersion.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/WizardRules.h"
#include "setup/config/SetupConfig.h"

namespace {

// Compares the running Windows with a table of systems and shows a message when the configuration
// does not accept it. Each row ties a version test to the switch that accepts the system and to
// the name used in the message. A system that matches no row passes without a message.
struct SupportedSystem {
    bool (WindowsVersion::*test)() const;
    const char* setting;
    const char* name;
};

const SupportedSystem kSystems[] = {
    {&WindowsVersion::is95, "SysReqWindows95", "Windows 95"},
    {&WindowsVersion::is98, "SysReqWindows98", "Windows 98"},
    {&WindowsVersion::isME, "SysReqWindowsME", "Windows ME"},
    {&WindowsVersion::isNT4, "SysReqWindowsNT4", "Windows NT4"},
    {&WindowsVersion::is2000, "SysReqWindows2000", "Windows 2000"},
    {&WindowsVersion::isXP, "SysReqWindowsXP", "Windows XP"},
};

}  // namespace

bool requirementCheck(SetupConfig& config, HWND background) {
    const WindowsVersion version;
    if (config.getBool("SysReqAnyWindows")) return true;
    const bool abort = config.getBool("SysReqAbortInstallation");

    for (const SupportedSystem& system : kSystems) {
        // A row is passed over when it describes another system or its switch is on. On Windows XP
        // with SysReqWindowsXP off, the XP row gets past this line and its name goes into the
        // message.
        if (!(version.*system.test)() || config.getBool(system.setting)) continue;
        // The message is data: its %1 is replaced by plain search, never used as a format.
        const std::string text = wizard::replaceFirst(
            config.message(abort ? MSG_SYSTEM_NOT_SUPPORTED : MSG_SYSTEM_NOT_TESTED), "%1",
            system.name);
        const std::string caption = config.message(MSG_SETUP_CAPTION);
        ::MessageBoxA(nullptr, text.c_str(), caption.c_str(),
                      MB_OK | (abort ? MB_ICONERROR : MB_ICONWARNING));
        if (abort) {
            ::SendMessageA(background, cmd::CmdFinish, 0, 0);
            return false;
        }
    }
    return true;
}
