// Entry of the setup program: configuration, COM, the checks before installing, the background
// window and the message loop, and the one place where escaped errors become a message box.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "common/ConfigurationError.h"
#include "common/ErrorCarrier.h"
#include "common/ErrorReport.h"
#include "common/OutOfMemoryHandler.h"
#include "common/SystemLibrary.h"
#include "common/WinException.h"
#include "common/WinHandles.h"
#include "common/WindowsVersion.h"
#include "resources/setup/SetupResources.h"
#include "setup/AdministratorCheck.h"
#include "setup/BackgroundWindow.h"
#include "setup/CommandLine.h"
#include "setup/FullPath.h"
#include "setup/ProcessState.h"
#include "setup/ReinstallCheck.h"
#include "setup/TargetFolderCheck.h"
#include "setup/config/SetupConfig.h"

namespace {

// The common controls library is not a known DLL: it comes from the system folder by its full
// path (a common-controls 6 manifest still gives the dialogs its version 6 classes).
void initCommonControls(const WindowsVersion& version) {
    using InitFn = void(WINAPI*)();
    using InitExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const HMODULE library = win::systemLibrary("comctl32.dll");
    if (version.is95()) {
        if (auto init = win::systemFunction<InitFn>(library, "InitCommonControls")) init();
        return;
    }
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC =
        ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    if (auto initEx = win::systemFunction<InitExFn>(library, "InitCommonControlsEx"))
        initEx(&controls);
}

// The command line in the ANSI code page, every character it cannot hold exactly as '?'.
std::string exactCommandLine() {
    const wchar_t* wide = ::GetCommandLineW();
    const int length = static_cast<int>(std::wcslen(wide));
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", nullptr);
    if (size <= 0) return ::GetCommandLineA();
    std::string line(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, &line[0], size, "?", nullptr);
    return line;
}

// -i (any letter case) as the first argument makes a rehearsal; /S a silent run, as SetupType=1
// does; /D=<folder>, the last argument, the folder to install into. Nothing else means anything.
// True when the command line named the folder.
bool readCommandLine(SetupConfig& config, int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
    // The folder is read from the system's UTF-16 line, converted without best fit: a character
    // the code page lacks becomes '?', which no folder may hold, so the folder is refused
    // instead of "Łódź" turning into "Lódz" (what GetCommandLineA would give).
    const SetupCommandLine line = parseSetupCommandLine(arguments, exactCommandLine());
    if (line.imitation) config.set("Imitation", "Y");
    if (line.silent) config.makeSilent();
    if (!line.targetFolder.empty()) config.setTargetFolder(fullPath(line.targetFolder));
    return !line.targetFolder.empty();
}

win::Icon loadProgramIcon(int sizeMetric) {
    const int size = ::GetSystemMetrics(sizeMetric);
    return win::Icon(static_cast<HICON>(
        ::LoadImageA(setup::instance(), MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON, size, size, 0)));
}

// Gets and dispatches until the quit message; -1 when retrieving a message fails.
int messageLoop() {
    MSG message;
    for (;;) {
        const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return -1;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

// Owns the configuration for the run. Its log is written by an explicit call, because writing
// can fail and a failure must reach the report; on the way out after another error the log is
// still written, best effort, so what was placed can be removed again.
class ConfigurationScope {
public:
    ConfigurationScope() : config_(std::make_unique<SetupConfig>()) {}
    ~ConfigurationScope() {
        if (!config_) return;
        setup::setConfig(nullptr);
        try {
            config_->writeInstallLog();
        } catch (...) {
            // Another error is being reported already.
        }
    }
    ConfigurationScope(const ConfigurationScope&) = delete;
    ConfigurationScope& operator=(const ConfigurationScope&) = delete;

    SetupConfig& config() { return *config_; }

    // The normal end: writes setup.log (may throw) and frees the configuration.
    void close() {
        setup::setConfig(nullptr);
        config_->writeInstallLog();
        config_.reset();
    }

private:
    std::unique_ptr<SetupConfig> config_;
};

int runSetup(int argc, char** argv) {
    ConfigurationScope configuration;
    SetupConfig& config = configuration.config();
    int exitCode = 0;
    {
        // COM for the interface thread; anything but S_OK counts as failure.
        win::ComInit com;
        if (com.result() != S_OK) throw WinException("Couldn't initialize COM");
        initCommonControls(WindowsVersion());
        // An installed copy (another version, or any version in a silent run, where the
        // reinstall check does not ask) is replaced where it is, unless /D= says otherwise.
        if (!readCommandLine(config, argc, argv)) proposeInstalledLocation(config);
        setup::setConfig(&config);

        win::Icon icon = loadProgramIcon(SM_CXICON);
        win::Icon smallIcon = loadProgramIcon(SM_CXSMICON);
        WindowBase::registerClass(setup::kBackgroundClassName, icon.get(), smallIcon.get());

        BackgroundWindow background(config);
        // Before any question and any change: on XP nothing elevates setup, and a limited
        // user's run would fail half way with the product already registered.
        if (lacksAdministratorRights()) {
            if (config.silent()) return -1;
            throw ConfigurationError(config.getOr(
                "SetupNeedsAdministrator",
                "Setup must be run by an administrator of this computer, since it installs for "
                "every user. Log on as an administrator (or choose Run as... for setup.exe) and "
                "start Setup again."));
        }
        if (!config.silent() && config.getBool("EnableUninstaller") && !reinstallCheck(config))
            return 0;
        // An empty target folder would put setup.log into the root of the current drive (over
        // any log already there) and the files wherever their records then point. When no page
        // lets the user choose a folder (the target page never accepts an empty one), say so
        // before anything is changed. The reinstall check may have supplied the stored folder.
        if (config.appDir().empty() && !config.pageEnabled(PageTargetDirectory))
            throw ConfigurationError(kNoTargetFolderMessage);
        // A folder no page will ask about again is proved usable now, before BeforeInstall and
        // before any change; the Destination page proves the one the user picks.
        if (!config.pageEnabled(PageTargetDirectory)) {
            const std::string refusal = targetFolderRefusal(config);
            if (!refusal.empty()) {
                // A silent run shows nothing; its caller reads the exit code.
                if (config.silent()) return -1;
                throw ConfigurationError(refusal);
            }
        }
        config.beforeInstall().run();

        background.createWindow();
        exitCode = messageLoop();
        carried::rethrowIfPending();
    }
    configuration.close();
    if (exitCode == 0 && setup::failureExitCode() != 0) exitCode = setup::failureExitCode();
    return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    setup::setInstance(instance);
    installOutOfMemoryHandler();
    win::restrictLibrarySearch();
    try {
        return runSetup(__argc, __argv);
    } catch (...) {
        return reportError(std::current_exception(), kSetupErrorPolicy);
    }
}
