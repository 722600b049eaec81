// Walks setup and the uninstaller through their real windows (see Walkthrough.h).
#include "tools/walk/Walkthrough.h"

#include "common/WinHandles.h"
#include "resources/setup/SetupResources.h"
#include "tools/uidriver/TestFiles.h"
#include "uninstall/UninstallIds.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>

namespace walk {
namespace {

using namespace std::chrono_literals;
using fixture::regString;

// The product's own registration, as its Setup.ini names it.
const char kUserDataKey[] =
    "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\Halvane Software\\Pebrix\\1.0";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pebrix";

std::string safeName(const std::string& text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        out += std::isalnum(u) ? c : '_';
    }
    return out.empty() ? "untitled" : out;
}

std::string shot(HWND window, const std::string& prefix, size_t index, const std::string& caption) {
    char number[16];
    snprintf(number, sizeof number, "%02u", static_cast<unsigned>(index));
    return ui::saveScreenshot(window, prefix + "-" + number + "-" + safeName(caption));
}

// A system message box holds only its buttons (ids 1 to 11), its icon and its text (0xFFFF).
// The visible dialogs of a process that are not message boxes, in Z order.
HWND currentPage(DWORD pid) {
    for (HWND w : ui::topLevelWindows(pid)) {
        if (ui::className(w) == "#32770" && !ui::isMessageBox(w)) return w;
    }
    return nullptr;
}

HWND findMessageBox(DWORD pid) {
    for (HWND w : ui::topLevelWindows(pid)) {
        if (ui::isMessageBox(w)) return w;
    }
    return nullptr;
}

std::vector<std::string> controlTexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::string text = ui::windowText(c);
        if (!text.empty()) texts.push_back(text);
    }
    return texts;
}

bool usable(HWND dialog, int id) {
    return ui::control(dialog, id) && ui::isVisible(dialog, id) && ui::isEnabled(dialog, id);
}

// The first window of a process started by setup (the game), or nullptr.
HWND childProgramWindow(const ui::Process& setup) {
    for (DWORD id : setup.treeIds()) {
        if (id == setup.id()) continue;
        auto windows = ui::topLevelWindows(id);
        if (!windows.empty()) return windows.front();
    }
    return nullptr;
}

// Looks at the viewer that setup opened for the readme, then closes it: setup starts the game
// only after the viewer has ended. Returns the viewer window's caption, "" when none came.
std::string lookAtReadmeViewer(const ui::Process& setup, const std::string& prefix,
                               std::vector<PageSeen>& seen) {
    HWND viewer = nullptr;
    ui::waitUntil([&] { return (viewer = childProgramWindow(setup)) != nullptr; }, 20s);
    if (!viewer) return "";
    ui::waitForIdle(viewer);
    std::string caption = ui::windowText(viewer);
    seen.push_back({caption, shot(viewer, prefix, seen.size(), "readme-viewer"), {}});
    ui::closeWindow(viewer);
    ui::waitForWindowGone(viewer, 10s);
    return caption;
}

// Looks at the game that setup started: its splash, then (after a click on the title band)
// the board. Closes it afterwards.
bool lookAtGame(const ui::Process& setup, const std::string& prefix, std::vector<PageSeen>& seen) {
    HWND splash = nullptr;
    ui::waitUntil([&] { return (splash = childProgramWindow(setup)) != nullptr; }, 20s);
    if (!splash) return false;
    ui::waitForIdle(splash);
    seen.push_back({ui::windowText(splash), shot(splash, prefix, seen.size(), "game-splash"), {}});
    DWORD gamePid = ui::windowProcessId(splash);
    // The band along the bottom of the splash: hover, then click.
    POINT band{3 + 405 / 2, 243 + 73 / 2};
    ui::moveMouse(splash, band);
    ui::waitForIdle(splash);
    ui::clickAt(splash, band);
    HWND board = ui::waitForWindow({"Pebrix", "", gamePid}, 10s);
    if (!board) return false;
    ui::waitForIdle(board);
    seen.push_back({ui::windowText(board), shot(board, prefix, seen.size(), "game-board"), {}});
    ui::closeWindow(board);
    ui::waitForWindowGone(board, 10s);
    return true;
}

UninstallResult walkRemoval(const ui::Process& first, const std::string& shotPrefix);

// One walk through setup's windows: what it has photographed so far and what it found.
class WizardWalk {
public:
    WizardWalk(const InstallOptions& options, InstallResult& result)
        : options_(options), result_(result), setup_(startSetup(options)) {}

    void run() {
        const auto deadline = std::chrono::steady_clock::now() + 180s;
        while (setup_.running() && std::chrono::steady_clock::now() < deadline) {
            photographSplash();
            if (answerMessageBox()) continue;
            HWND page = currentPage(setup_.id());
            if (!page || page == last_) {
                Sleep(15);  // polling interval while nothing new is on screen
                continue;
            }
            last_ = page;
            if (!onNewPage(page)) break;
        }
        lookAfterWizard();
        if (auto code = setup_.waitForExit(60s)) {
            result_.exitCode = *code;
        } else if (result_.failure.empty()) {
            result_.failure = "setup did not end:\n" + ui::describeWindows(setup_.id());
        }
    }

private:
    static ui::Process startSetup(const InstallOptions& options) {
        std::string command = ui::quoteArgument(options.setupFolder + "\\setup.exe");
        if (options.imitation) command += " -i";
        return ui::Process::start(command, options.setupFolder);
    }

    void photograph(HWND window, const std::string& caption, const std::string& name,
                    std::vector<std::string> texts = {}) {
        result_.pages.push_back(
            {caption,
             window ? shot(window, options_.shotPrefix, result_.pages.size(), name) : std::string(),
             std::move(texts)});
    }

    void photographSplash() {
        if (splashShot_) return;
        if (HWND splash = ui::findWindow({"", "OrmSetupSplash", setup_.id()})) {
            ui::waitForIdle(splash);
            photograph(splash, "splash", "splash");
            splashShot_ = true;
        }
    }

    void photographBackground() {
        if (backgroundShot_) return;
        if (HWND background = ui::findWindow({"", "OrmSetup", setup_.id()})) {
            photograph(background, "background", "background");
            backgroundShot_ = true;
        }
    }

    // A message box during the wizard is a failure of the walk: noted, photographed, answered.
    bool answerMessageBox() {
        HWND box = findMessageBox(setup_.id());
        if (!box) return false;
        ui::MessageBoxInfo info = ui::readMessageBox(box);
        result_.failure = "message box \"" + info.caption + "\": " + info.text;
        shot(box, options_.shotPrefix, result_.pages.size(), "message");
        ui::dismissMessageBox(box, info.buttons.empty() ? IDOK : info.buttons.front());
        return true;
    }

    // Handles a page that has just opened; false when the walk ends here.
    bool onNewPage(HWND page) {
        ui::waitForIdle(page);
        const std::string caption = ui::windowText(page);
        photographBackground();
        chooseLanguage(page);
        if (ui::control(page, IDC_PROGRESS) && !waitForInstallUnderWay(page)) {
            photograph(nullptr, caption, caption);
            return true;
        }
        photograph(page, caption, caption, controlTexts(page));

        if (ui::control(page, IDC_REINSTALL_NO) && ui::control(page, IDC_REINSTALL_CANCEL))
            return answerReinstall(page);
        if (ui::control(page, IDC_BROWSE) && ui::control(page, IDC_EDIT)) {
            result_.targetFolder = ui::controlText(page, IDC_EDIT);
        }
        if (ui::control(page, IDC_PROGRESS)) {
            followInstallPage(page);
            return true;
        }
        return pressForward(page, caption);
    }

    void chooseLanguage(HWND page) {
        if (ui::control(page, IDC_LIST) && !ui::control(page, IDC_EDIT) &&
            !options_.language.empty()) {
            ui::selectListItem(page, IDC_LIST, options_.language);
            ui::waitForIdle(page);
        }
    }

    // The Install page opens with an empty bar; its picture should show the installation under
    // way, so it is taken once the bar has moved and the status line says what is being done. A
    // pass too quick to catch is photographed as it stands. False when the page has closed.
    bool waitForInstallUnderWay(HWND page) {
        ui::waitUntil(
            [&] {
                if (!::IsWindow(page)) return true;
                const ui::Progress bar = ui::progress(page, IDC_PROGRESS);
                return bar.position > bar.low && !ui::controlText(page, IDC_STATUS).empty();
            },
            10s);
        return ::IsWindow(page) != FALSE;
    }

    bool answerReinstall(HWND page) {
        result_.reinstallAsked = true;
        ui::clickButton(page, options_.reinstallAnswer);
        ui::waitForWindowGone(page, 20s);
        if (options_.reinstallAnswer != IDC_REINSTALL_YES) return true;
        // Setup starts the registered uninstaller and ends; it stays in setup's job.
        result_.removal = walkRemoval(setup_, options_.shotPrefix + "-uninstall");
        return false;
    }

    // The Install page moves on by itself when the pass is done. Its status lines are kept with
    // the page's texts, so a test sees every text the page showed.
    void followInstallPage(HWND page) {
        std::vector<std::string>& texts = result_.pages.back().texts;
        ui::waitUntil(
            [&] {
                // The page may close at any moment: read without requiring the control.
                HWND statusLine = ui::control(page, IDC_STATUS);
                if (statusLine == nullptr || !IsWindow(page)) return true;
                const std::string status = ui::windowText(statusLine);
                if (!status.empty() && std::find(texts.begin(), texts.end(), status) == texts.end())
                    texts.push_back(status);
                return false;
            },
            120s);
    }

    // Yes on the licence page, Finish at the end, Next elsewhere; false when the walk ends here.
    bool pressForward(HWND page, const std::string& caption) {
        if (usable(page, IDYES)) {
            ui::clickButton(page, IDYES);
        } else if (usable(page, IDC_FINISH)) {
            return finish(page);
        } else if (usable(page, IDC_NEXT)) {
            ui::clickButton(page, IDC_NEXT);
        } else {
            result_.failure = "no way forward on the page \"" + caption + "\"";
            return false;
        }
        ui::waitForWindowGone(page, 20s);
        return true;
    }

    bool finish(HWND page) {
        if (!options_.startGame && ui::control(page, IDC_CHECK_RUN) &&
            ui::isVisible(page, IDC_CHECK_RUN)) {
            ui::setChecked(page, IDC_CHECK_RUN, false);
        }
        if (options_.viewReadme && ui::control(page, IDC_CHECK_README) &&
            ui::isVisible(page, IDC_CHECK_README)) {
            ui::setChecked(page, IDC_CHECK_README, true);
        }
        ui::clickButton(page, IDC_FINISH);
        ui::waitForWindowGone(page, 20s);
        // The wizard is over; a readme viewer keeps setup running until it is closed.
        return !(options_.viewReadme && !options_.imitation);
    }

    // What the Finish page started: the readme viewer, then the game.
    void lookAfterWizard() {
        // Setup went on into the wizard unless the reinstall question sent it to the uninstaller.
        const bool wizardRan =
            !(result_.reinstallAsked && options_.reinstallAnswer == IDC_REINSTALL_YES);
        if (!result_.failure.empty() || !wizardRan || options_.imitation) return;
        if (options_.viewReadme) {
            result_.readmeViewer = lookAtReadmeViewer(setup_, options_.shotPrefix, result_.pages);
        }
        if (options_.startGame) {
            result_.gameShown = lookAtGame(setup_, options_.shotPrefix, result_.pages);
        }
    }

    const InstallOptions& options_;
    InstallResult& result_;
    ui::Process setup_;
    bool splashShot_ = false;
    bool backgroundShot_ = false;
    HWND last_ = nullptr;  // the page handled last; a page is handled once
};

}  // namespace

InstallResult install(const InstallOptions& options) {
    InstallResult result;
    WizardWalk(options, result).run();
    return result;
}

UninstallResult uninstall(const std::string& uninstallString, const std::string& shotPrefix,
                          const ui::Environment& environment) {
    ui::Process first = ui::Process::start(uninstallString, "", environment);
    return walkRemoval(first, shotPrefix);
}

namespace {

// Confirms the removal, waits for it to end and presses OK. first is the process whose tree holds
// the uninstaller (the uninstaller itself, or setup that started it).
UninstallResult walkRemoval(const ui::Process& first, const std::string& shotPrefix) {
    UninstallResult result;
    // The uninstaller hands over to a copy of itself; the dialogs belong to that copy. They are
    // told apart by their controls, since their captions come from the language of the install.
    HWND confirm = ui::waitForDialogWith(first, IDC_UN_YES, IDC_UN_QUESTION_ICON, 30s);
    if (!confirm) {
        result.failure = "no confirmation dialog";
        return result;
    }
    ui::waitForIdle(confirm);
    result.windows.push_back({"confirm",
                              shot(confirm, shotPrefix, result.windows.size(), "confirm"),
                              controlTexts(confirm)});
    ui::clickButton(confirm, IDC_UN_YES);
    HWND removal = ui::waitForDialogWith(first, IDC_UN_OK, IDC_UN_CLOSING_TEXT, 30s);
    if (!removal) {
        result.failure = "no removal dialog";
        return result;
    }
    if (!ui::waitForEnabled(removal, IDC_UN_OK, true, 120s)) {
        result.failure = "the removal did not end";
        return result;
    }
    ui::waitForIdle(removal);
    result.closingText = ui::controlText(removal, IDC_UN_CLOSING_TEXT);
    result.windows.push_back({"removal",
                              shot(removal, shotPrefix, result.windows.size(), "removal"),
                              controlTexts(removal)});
    ui::clickButton(removal, IDC_UN_OK);
    // The copy still has work after OK: it schedules its own deletion. Ending it early would
    // leave it in the temporary folder for good.
    if (!first.waitForTreeExit(60s)) {
        result.failure = "the uninstaller did not end";
        // A hang at exit shows nothing on screen: what its threads wait for is the clue.
        for (DWORD id : first.treeIds()) result.failure += "\n" + ui::threadStacks(id);
    }
    if (auto code = first.waitForExit(5s)) result.exitCode = *code;
    return result;
}

}  // namespace

InstalledProduct readInstalledProduct() {
    InstalledProduct p;
    p.appDir = regString(HKEY_LOCAL_MACHINE, kUserDataKey, "AppDir").value_or("");
    p.shortcutFolder =
        regString(HKEY_LOCAL_MACHINE, kUserDataKey, "AppShortcutFolder").value_or("");
    p.uninstallString =
        regString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString").value_or("");
    p.displayName = regString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName").value_or("");
    if (!p.shortcutFolder.empty()) {
        char programs[MAX_PATH] = {};
        // CSIDL_COMMON_PROGRAMS: all users' Start-menu Programs folder, where the package's
        // CommonAppSCFolder points.
        if (SHGetSpecialFolderPathA(nullptr, programs, CSIDL_COMMON_PROGRAMS, FALSE)) {
            std::string folder = std::string(programs) + "\\" + p.shortcutFolder;
            WIN32_FIND_DATAA found;
            win::FindHandle search(FindFirstFileA((folder + "\\*").c_str(), &found));
            if (search) {
                do {
                    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                        p.shortcuts.push_back(folder + "\\" + found.cFileName);
                    }
                } while (FindNextFileA(search.get(), &found));
            }
            std::sort(p.shortcuts.begin(), p.shortcuts.end());
        }
    }
    return p;
}

}  // namespace walk
