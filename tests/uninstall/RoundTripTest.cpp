// Install a small product with the real install pass, then remove it the way the system's list
// of installed programs does: uninstall.exe without arguments, through its dialogs. Afterwards
// the machine must look as before, apart from what the removal keeps on purpose.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "common/ProgressControls.h"
#include "install/InstallPass.h"
#include "setup/Commands.h"
#include "setup/ProcessState.h"
#include "tests/install/registration/TestSetup.h"
#include "tests/uninstall/UninstallTestSupport.h"
#include "uninstall/UninstallIds.h"

namespace {

using Texts = std::vector<std::string>;

// A stand-in for the Install page: takes the pass's messages and counts its completion.
LRESULT CALLBACK pageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pass reports its end as a command to this window, possibly from its own thread. The
    // window's user data starts at 0, so setting it to 1 is a flag that runInstallPass can poll
    // without any shared variable.
    if (message == WM_COMMAND && LOWORD(wParam) == cmd::CmdInstallDone) {
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 1);
        return 0;
    }
    // One window plays all the controls of the page, so it also receives text changes and the
    // progress bar messages from PBM_SETRANGE to PBM_SETRANGE32, both included. They are answered
    // here and never reach the default procedure.
    if (message == WM_SETTEXT || (message >= PBM_SETRANGE && message <= PBM_SETRANGE32)) return 0;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Starts the pass and pumps messages on the calling thread until the flag in the page's user data
// is set or 60 seconds are over. The result says whether the completion message came; the later
// wait for the pass decides only about deleting the objects.
bool runInstallPass(SetupConfig& config) {
    WNDCLASSA pageClass{};
    pageClass.lpfnWndProc = pageProcedure;
    pageClass.hInstance = ::GetModuleHandleA(nullptr);
    pageClass.lpszClassName = "FairwayTripPage";
    ::RegisterClassA(&pageClass);
    // A child of HWND_MESSAGE is a message-only window: it is never visible, but receives the
    // messages sent or posted to it as long as this thread pumps them.
    HWND page = ::CreateWindowA("FairwayTripPage", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    auto progress = std::make_unique<ProgressControls>(page, page, page, cmd::CmdInstallProgress,
                                                       cmd::CmdInstallDone);
    auto pass = std::make_unique<InstallPass>(*progress, config, setup::kSetupVersion);
    pass->start();
    const DWORD deadline = ::GetTickCount() + 60000;
    // A message sent from another thread is delivered only while this thread retrieves messages,
    // so a plain sleep here could block the pass. The wait of 50 ms at most lets the flag and the
    // deadline be looked at even when no message arrives.
    while (::GetWindowLongPtrA(page, GWLP_USERDATA) == 0 && ::GetTickCount() < deadline) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    }
    const bool done = ::GetWindowLongPtrA(page, GWLP_USERDATA) != 0;
    // The completion message can arrive before the pass has quite ended, so it gets up to 10
    // seconds more. The pass was built on *progress and therefore goes first; progress follows at
    // the end of the function.
    if (done && pass->wait(10000) == WAIT_OBJECT_0) {
        pass.reset();
    } else {
        pass.release();  // its thread may still run: never delete it or its progress then
        progress.release();
    }
    ::DestroyWindow(page);
    return done;
}

// Binary mode keeps every byte, which an executable needs to still run after its way through the
// archive. A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::string& buildRelative) {
    std::ifstream in(ui::buildPath(buildRelative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The places a product installation touches, each as a snapshot text.
struct Place {
    std::string name;
    HKEY root;  // nullptr: a folder tree
    std::string path;
};

// The result has one text per place in the same order, so the texts taken before and after can be
// paired by index.
std::vector<std::string> snapshots(const std::vector<Place>& places) {
    std::vector<std::string> out;
    for (const Place& place : places)
        out.push_back(place.root ? fixture::registrySnapshot(place.root, place.path)
                                 : fixture::folderSnapshot(place.path));
    return out;
}

// Lines of the diff that are not Wine's own bookkeeping, which changes as programs run.
std::set<std::string> changes(const std::string& before, const std::string& after) {
    std::set<std::string> out;
    // Each line starts with a sign such as "+", so the comparison begins at position 1:
    // "+Wine\Fonts" is dropped, "+Winery" stays.
    for (const std::string& line : fixture::snapshotDiff(before, after))
        if (line.compare(1, 5, "Wine\\") != 0) out.insert(line);
    return out;
}

TEST(RoundTrip, InstalledProductIsRemovedCompletely) {
    // The tag goes into the product, company, key, extension and program names, so that what this
    // run makes can be told from anything already there and deleted by name at the end.
    const std::string tag = regtest::uniqueTag();
    const std::string product = "FairwayTrip-" + tag;
    const std::string company = "FairwayTripCo-" + tag;
    const std::string regBase = "Software\\PebrixTests\\Trip-" + tag;
    const std::string extension = ".fwtrip" + tag;
    const std::string programId = "FairwayTrip.Course" + tag;
    const char kProbeKey[] = "Software\\PebrixTests\\UninstallRegistrationProbe";
    fixture::TempDir outside("untrip");  // shared, system and shortcut places outside AppDir
    const std::string shared = outside.path() + "\\Common Files\\Fairway";
    const std::string system = outside.path() + "\\System";
    const std::string menu = outside.path() + "\\Start Menu\\Fairway Trip";

    // Counts of shared files are only kept where the list exists.
    const bool madeSharedList =
        !fixture::regKeyExists(HKEY_LOCAL_MACHINE, untest::SharedDllsKey::kPath);
    // This must come before the first snapshot, or the new key would count as a change made by the
    // product.
    if (madeSharedList)
        fixture::setRegString(HKEY_LOCAL_MACHINE, untest::SharedDllsKey::kPath, "", "");

    // The script has a record of each kind the removal must undo: nested folders, plain files, a
    // library, a shared file, a system file, registry entries, a file type and a shortcut. The
    // shared, system and shortcut targets lie outside AppDir, so deleting the application folder
    // alone cannot pass the test.
    const std::string ini = regtest::crlf({
        "[GENERAL_INFO]",
        "ProductName=" + product,
        "CompanyName=" + company,
        "ProductVersion=1.0",
        "[SETUP_INFO]",
        "EnableUninstaller=Yes",
        "AddRemoveProgramsDescription=Fairway round trip",
        "DefaultInstallationPath=%SetupDir%\\Fairway Trip",
        "DefaultShortcutFolderName=Fairway Trip",
        "[APPLICATION_FOLDERS]",
        "%AppDir%\\Data\\Levels\\Deep",
        "[APPLICATION_FILES]",
        "x,game.txt,%AppDir%\\game.txt,0,0",
        "x,deep.txt,%AppDir%\\Data\\Levels\\Deep\\deep.txt,0,0",
        "x,uninstall.exe,%AppDir%\\uninstall.exe,0,0",
        "x,probe.dll,%AppDir%\\probe.dll,2,0",
        "[SHARED_FILES]",
        "x,shared.txt," + shared + "\\shared.txt,4,0",
        "[SYSTEM_FILES]",
        "x,sys.txt," + system + "\\sys.txt,0,0",
        "[REGISTRY_ENTRIES]",
        "key,HKCU," + regBase + "\\Settings\\Window",
        "value,HKCU," + regBase + "\\Settings,Course,s,Links",
        "[FILE_TYPES]",
        extension + "," + programId + ",Fairway course,\"%AppDir%\\game.txt\" \"%1\"",
        "[SHORTCUTS]",
        "s," + menu + "\\Play,%AppDir%\\game.txt",
    });
    // The names match the second field of the file records above. The program and the library are
    // the real build outputs because both are run later; the text files only need some content.
    const std::string zip = regtest::storedZip({
        {"game.txt", "game"},
        {"deep.txt", "deep"},
        {"shared.txt", "shared"},
        {"sys.txt", "system"},
        {"uninstall.exe", fileBytes("uninstall/uninstall.exe")},
        {"probe.dll", fileBytes("tests/uninstall/uninstall_probe.dll")},
    });
    regtest::TestSetup setup("untrip", ini, &zip);
    const std::string app = setup.config().appDir();
    // The order matters: the expected leftovers below are filled in by index, 1 for the outside
    // folder, 2 for HKCU and 3 for HKLM.
    const std::vector<Place> places = {{"setup folder", nullptr, setup.folder().path()},
                                       {"outside", nullptr, outside.path()},
                                       {"HKCU\\Software", HKEY_CURRENT_USER, "Software"},
                                       {"HKLM\\SOFTWARE", HKEY_LOCAL_MACHINE, "SOFTWARE"},
                                       {"HKCR", HKEY_CLASSES_ROOT, ""}};
    const std::vector<std::string> before = snapshots(places);
    // These parent keys may already exist from other tests. Whether they do must be asked before
    // the installation, since it decides if they show up as added afterwards.
    const bool hadTestKeys = fixture::regKeyExists(HKEY_CURRENT_USER, "Software\\PebrixTests");
    const bool hadUserDataKeys =
        fixture::regKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software");

    ASSERT_TRUE(runInstallPass(setup.config()));
    // The pass does not leave the log behind by itself here, and the removal works from the
    // setup.log in the application folder.
    setup.config().writeInstallLog();
    ASSERT_TRUE(fixture::fileExists(app + "\\setup.log"));
    ASSERT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, kProbeKey))
        << "the library registered itself";
    ASSERT_TRUE(fixture::fileExists(menu + "\\Play.lnk"));

    // As the list of installed programs starts it: the registered command, no arguments.
    ui::Process first = ui::Process::start("\"" + app + "\\uninstall.exe\"", setup.folder().path());
    // No process id is given, because the dialog belongs to a copy whose id is known only once its
    // window is found. The later waits are limited to that id.
    HWND confirm = ui::waitForDialog("Text 1101");
    ASSERT_NE(confirm, nullptr) << "no confirmation from the copy";
    const DWORD copyId = ui::windowProcessId(confirm);
    // Opened while the dialog keeps the copy alive: with the handle held, its exit code can still
    // be read after it has ended.
    HANDLE copy = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, copyId);
    ASSERT_NE(copy, nullptr);
    // The first process ends with -1 while the copy is still asking. A timeout becomes 0 and so
    // fails the comparison too.
    EXPECT_EQ(first.waitForExit().value_or(0), static_cast<DWORD>(-1));
    ui::clickButton(confirm, IDC_UN_YES);
    HWND removal = ui::waitForDialog("Text 1201", copyId);
    ASSERT_NE(removal, nullptr) << ui::describeWindows(copyId);
    // The prompt interrupts the removal, so it has to be answered before waiting for the end.
    HWND prompt = ui::waitForDialog(untest::kSharedTitle, copyId);
    ASSERT_NE(prompt, nullptr) << "the shared file's count went from 1 to 0";
    ui::clickButton(prompt, IDC_UN_YES);
    ASSERT_TRUE(untest::waitForRemovalEnd(removal)) << ui::describeWindows(copyId);
    EXPECT_EQ(ui::controlText(removal, IDC_UN_CLOSING_TEXT), "Text 1204");
    ui::saveScreenshot(removal, "uninstall-roundtrip-end");
    ui::clickButton(removal, IDC_UN_OK);
    // The exit code is final only once the process has ended. The start value 0xFFFF keeps a
    // failed query from passing as success.
    EXPECT_EQ(::WaitForSingleObject(copy, 30000), WAIT_OBJECT_0);
    DWORD code = 0xFFFF;
    ::GetExitCodeProcess(copy, &code);
    ::CloseHandle(copy);
    EXPECT_EQ(code, 0u);

    EXPECT_FALSE(fixture::folderExists(app));
    EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, kProbeKey))
        << "the library was unregistered";
    EXPECT_FALSE(fixture::regKeyExists(
        HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product));
    // Kept on purpose. Only the keys and folders a record created itself are recorded: the
    // parents that a registry key record, a shared file's folder chain and the user-data key
    // made on their way stay. The file type goes completely, its extension and program keys
    // directly below HKCR included.
    const std::string trip = "PebrixTests\\Trip-" + tag;
    // One set for each place. Those of the setup folder and HKCR stay empty, so any change there
    // fails.
    std::vector<std::set<std::string>> kept(places.size());
    // Only the parent of the shared file's folder may stay. Fairway below it, System and Start
    // Menu are not listed and must be gone.
    kept[1] = {"+Common Files/"};
    // Of Settings\Window only the last key goes. Settings stays with its Course value, and so does
    // the Trip key above it.
    kept[2] = {"+" + trip, "+" + trip + "\\Settings", "+" + trip + "\\Settings|Course=SZ:Links"};
    if (!hadTestKeys) kept[2].insert("+PebrixTests");
    if (!hadUserDataKeys)
        kept[3].insert({"+Halvane Software", "+Halvane Software\\Dorrik",
                        "+Halvane Software\\Dorrik\\UserData"});
    // Taken before the restart and the clean-up, so it shows what the removal alone left.
    const std::vector<std::string> after = snapshots(places);
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(places[i].name);
        const std::set<std::string> changed = changes(before[i], after[i]);
        std::string listed;
        for (const std::string& line : changed)
            if (kept[i].count(line) == 0) listed += line + "\n";
        // Equality works both ways: an expected leftover that is missing fails as well, though the
        // listed text names only the surplus lines.
        EXPECT_EQ(changed, kept[i]) << "unexpected:\n" << listed;
    }

    // The temporary copy goes at the next restart.
    std::string copyPath;
    // The list can hold entries of other programs or of earlier runs, so a match needs both the
    // "\Del" name and a file that still exists.
    for (const std::string& pending : untest::pendingDeletions())
        if (pending.find("\\Del") != std::string::npos && fixture::fileExists(pending))
            copyPath = pending;
    ASSERT_FALSE(copyPath.empty()) << "no temporary copy scheduled for deletion";
    // Wine's simulated restart carries out the pending deletions while the test goes on running.
    ui::Process restart = ui::Process::start("wineboot.exe -r");
    EXPECT_TRUE(restart.waitForExit(ui::Ms(60000)).has_value());
    EXPECT_FALSE(fixture::fileExists(copyPath)) << copyPath;
    untest::forgetPendingRename(copyPath);

    if (madeSharedList) fixture::deleteRegTree(HKEY_LOCAL_MACHINE, untest::SharedDllsKey::kPath);
    regtest::deleteKeyTree(HKEY_CURRENT_USER, regBase);
    // The company's key goes first, since the parents above it can be removed only when they are
    // empty.
    regtest::deleteKeyTree(HKEY_LOCAL_MACHINE,
                           "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" + company);
    regtest::deleteEmptyKeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software\\Dorrik\\UserData",
                             "SOFTWARE");
    // After a complete removal these two find nothing; they clear up after a failed expectation.
    regtest::deleteKeyTree(HKEY_CLASSES_ROOT, extension);
    regtest::deleteKeyTree(HKEY_CLASSES_ROOT, programId);
}

}  // namespace
