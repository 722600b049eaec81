// The relaunched uninstaller removing hand-written installations through its real dialogs:
// files, folders, registry keys, shared-file counts and prompts, failures and their details.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/uninstall/UninstallTestSupport.h"
#include "install/log/UninstallTexts.h"
#include "uninstall/UninstallIds.h"

namespace {

using namespace untest;

// The check marks of the six stages, in stage order. A mark becomes visible when its stage has
// ended, so the tests expect none of them while the first shared-file prompt is open and all six
// once the walk is over, even for a log that lists nothing.
const int kChecks[] = {IDC_UN_CHECK1, IDC_UN_CHECK2, IDC_UN_CHECK3,
                       IDC_UN_CHECK4, IDC_UN_CHECK5, IDC_UN_CHECK6};

// The dialog sits where integer halves of the desktop's free space put it.
void expectCentred(HWND dialog) {
    RECT desk{}, r{};
    GetWindowRect(GetDesktopWindow(), &desk);
    GetWindowRect(dialog, &r);
    // Both checks are exact, so the rounding has to match as well: on a desktop from 0 to 1024 a
    // dialog 401 wide must start at (1024 - 401 - 0) / 2 = 311, the half pixel being dropped.
    EXPECT_EQ(r.left, desk.left + (desk.right - (r.right - r.left) - desk.left) / 2);
    EXPECT_EQ(r.top, desk.top + (desk.bottom - (r.bottom - r.top) - desk.top) / 2);
}

// Each test lays out files, keys and counts, writes setup.log into app_ and only then starts a
// CopyRun on that folder. It then answers the confirmation, waits for the walk to end, reads the
// dialog while it is still open, and closes it through finishRemoval, which gives the exit code.
// What is left on disk and in the registry is checked after that.
class RemovalTest : public ::testing::Test {
protected:
    RemovalTest() : root_("unapp") {
        // The path keeps its closing backslash so that names can be appended directly. Where the
        // folder itself is meant, as in the log's folder list, the tests cut that last character
        // off.
        app_ = root_.path() + "\\App Folder\\";
        fixture::makeFolders(app_);
    }

    // A file with some content, made with its folders.
    std::string file(const std::string& path) {
        fixture::writeFile(path, "content of " + path);
        // Handed back so that a test can make a file and keep its path for the log in one
        // expression.
        return path;
    }
    // The result has no root name. Registry calls take it together with HKEY_CURRENT_USER, while
    // lines of the log need "HKCU," put in front.
    std::string key(const std::string& below) { return reg_.subKey() + "\\" + below; }

    fixture::TempDir root_;
    std::string app_;
    fixture::TestRegKey reg_;
    // Use counts of shared files, by full path. The count reads as -1 for a file that is not in
    // the list, which differs from 0, a listed file that nothing uses any more.
    SharedDllsKey shared_;
};

// One pass through every stage, with items that must go mixed with items that must stay. No prompt
// is answered here, so the data must not cause one: a prompt would leave the walk waiting until
// the test gives up.
TEST_F(RemovalTest, RemovesAnInstallationCompletely) {
    LogFixture log;
    const std::string game = file(app_ + "game.exe");
    const std::string readme = file(app_ + "readme.txt");
    // Windows refuses to delete a read-only file, so the removal has to clear the attribute first.
    // The check that nothing is left of the application folder covers this.
    SetFileAttributesA(readme.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string deep = file(app_ + "Data\\Sub\\deep.dat");
    // What a setup ended during an extraction leaves in its staging folder, which no log lists.
    file(app_ + "~ststage.tmp\\~st9ABC.tmp");
    const std::string shortcutFolder = root_.path() + "\\Menu\\Fairway";
    const std::string shortcut = file(shortcutFolder + "\\Play.lnk");
    const std::string noCount = file(root_.path() + "\\Shared\\nocount.dll");
    const std::string twice = file(root_.path() + "\\Shared\\twice.dll");
    const std::string inUse = file(root_.path() + "\\Shared\\inuse.dll");  // no count, held open
    const std::string system = file(root_.path() + "\\System\\sys.dll");
    // The removal takes one use away, 2 - 1 = 1, so the file stays and no question is asked. A
    // count of 1 would drop to 0 and bring up the prompt.
    shared_.setCount(twice, 2);
    // "\\tools dir" holds a blank and the two characters of an escape, both to survive.
    const std::string probe = copyBuildFile("tests/uninstall/uninstall_command_probe.exe",
                                            root_.path() + "\\tools dir", "probe.exe");
    const std::string probeOutput = root_.path() + "\\before.txt";

    // This key lies outside the test's own key, so the process id keeps the name apart from other
    // runs, and the end of the test deletes it explicitly in case the removal did not.
    const std::string uninstallEntry =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PebrixRemovalTest" +
        std::to_string(GetCurrentProcessId());
    const std::string topLevel = "PebrixUninstallTopLevel";
    for (const char* below :
         {"Product\\Settings\\Window", "Product\\Kept", "Named\\Software", "LowerRoot"})
        fixture::setRegString(HKEY_CURRENT_USER, key(below), "v", "x");
    fixture::setRegString(HKEY_LOCAL_MACHINE, uninstallEntry, "DisplayName", "Fairway Test");
    fixture::setRegString(HKEY_CURRENT_USER, topLevel, "v", "x");

    // The first and third file have no count at all. Such files are deleted without a question,
    // unlike counted files that reach 0.
    log.sharedFiles = {noCount, twice, inUse};
    log.systemFiles = {system};
    // Two of these paths do not exist, one of them in a folder that does not exist either. Both
    // must pass as removed, or the closing text would report leftovers. The shortcut is listed
    // here because its folder, in the next list, can only go once it is empty.
    log.appFiles = {deep, shortcut,          readme, app_ + "gone.txt", app_ + "No Folder\\x.txt",
                    game, app_ + "setup.log"};
    log.appFolders = {shortcutFolder};
    // Deepest folder first, since Windows removes only empty folders. The staging folder is in no
    // list, so the application folder can go only if the removal clears that one by itself.
    log.appDirs = {app_ + "Data\\Sub", app_ + "Data", app_.substr(0, app_.size() - 1)};
    // Subkeys come before their parents, as a key goes only when nothing lives below it. Settings
    // can go after Window, but Product keeps Kept and stays. The entries marked as staying are
    // passed over without counting as failures, so the closing text still says that all was
    // removed.
    log.regEntries = {
        "HKCU," + key("Product\\Settings\\Window"),
        "HKCU," + key("Product\\Settings"),
        "HKCU," + key("Product\\Kept\\"),  // an empty last name must not delete Kept
        "HKCU," + key("Product"),          // still has Kept below it: stays
        "HKCU," + key("Named\\Software"),  // named SOFTWARE in another letter case
        "HKLM,SOFTWARE",
        "HKCU," + topLevel,          // top-level key
        "hkcu," + key("LowerRoot"),  // not one of the four root names
        "HKLM," + uninstallEntry,
    };
    // Program and argument are separated by a comma in the log. The probe writes the command line
    // it received into the output file, which is compared at the end.
    log.beforeUninstall = probe + "," + probeOutput;
    log.write(app_);

    // Opened before the uninstaller starts and held until the test ends, so no attempt of the walk
    // to delete the file can succeed.
    HeldFile holding(inUse);
    CopyRun run(app_);
    HWND removal = confirmAndWaitForRemoval(run.process(), "uninstall-confirm");
    ASSERT_NE(removal, nullptr) << ui::describeWindows(run.process().id());
    EXPECT_EQ(ui::controlText(removal, IDC_UN_TEXT),
              "Uninstaller will remove the software 'Fairway Test' from your computer.");
    ASSERT_TRUE(waitForRemovalEnd(removal)) << ui::describeWindows(run.process().id());
    ui::saveScreenshot(removal, "uninstall-removal-complete");

    EXPECT_EQ(ui::controlText(removal, IDC_UN_CLOSING_TEXT), kAllRemoved);
    // Neither the keys left alone nor the shared file put off to the next restart is listed as a
    // failure, so there are no details to show.
    EXPECT_FALSE(ui::isEnabled(removal, IDC_UN_DETAILS));
    for (int check : kChecks) EXPECT_TRUE(ui::isVisible(removal, check)) << "check mark " << check;
    const ui::Progress bar = ui::progress(removal, IDC_UN_PROGRESS);
    // One step for each line of the log, in stage order: shared files, system files, application
    // files, program folders, directories and registry entries, 24 in all. Missing files and keys
    // that are left alone count too, otherwise the bar would stop short of its end.
    EXPECT_EQ(bar.high, 3 + 1 + 7 + 1 + 3 + 9);
    EXPECT_EQ(bar.position, bar.high);
    EXPECT_EQ(finishRemoval(run, removal), 0u);

    EXPECT_EQ(fixture::folderSnapshot(app_.substr(0, app_.size() - 1)), "")
        << "the application folder is gone";
    // The list mixes files and a folder, so each path is tested as both.
    for (const std::string& gone : {noCount, system, shortcut, shortcutFolder})
        EXPECT_FALSE(fixture::fileExists(gone) || fixture::folderExists(gone)) << gone;
    EXPECT_TRUE(fixture::fileExists(twice)) << "a file other programs still count stays";
    EXPECT_EQ(shared_.count(twice), 1);

    EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, key("Product\\Settings")));
    EXPECT_FALSE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, uninstallEntry));
    for (const char* kept : {"Product", "Product\\Kept", "Named\\Software", "LowerRoot"})
        EXPECT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, key(kept))) << kept;
    EXPECT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, topLevel));
    EXPECT_TRUE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft"));
    fixture::deleteRegTree(HKEY_CURRENT_USER, topLevel);
    fixture::deleteRegTree(HKEY_LOCAL_MACHINE, uninstallEntry);

    // The program before removal got its path quoted, since it holds a blank.
    EXPECT_EQ(fixture::readFile(probeOutput).value_or("<not run>"),
              "\"" + probe + "\" " + probeOutput);

    const std::vector<std::string> pending = pendingDeletions();
    // The uninstaller runs from a copy of itself, and Windows does not let a running program's
    // file be deleted. That leaves only the restart for the copy.
    EXPECT_NE(std::find(pending.begin(), pending.end(), run.copyPath()), pending.end())
        << "the copy must be scheduled for deletion at the next restart";
    EXPECT_TRUE(fixture::fileExists(inUse));
    EXPECT_NE(std::find(pending.begin(), pending.end(), inUse), pending.end())
        << "a shared file in use without a count goes at the next restart";
    // The entry would outlast the test, so it is taken back here.
    forgetPendingRename(inUse);
}

// Answers given to the shared-file prompts in turn, and which files are gone afterwards.
struct PromptCase {
    const char* name;
    // Ids of the buttons to click, one for each prompt expected. With fewer than three, the last
    // answer has to settle the remaining files without another question.
    std::vector<int> answers;
    std::set<int> removed;  // indexes into the three files
};

TEST_F(RemovalTest, SharedFilePromptsAndAnswersForAll) {
    // In the last case the first file is kept, and the second answer removes both the second and
    // the third, hence {1, 2}. As the third file is listed as a system file, an answer for all
    // must carry over from the shared-file stage into the next one.
    const PromptCase cases[] = {
        {"yes, no, yes", {IDC_UN_YES, IDC_UN_NO, IDC_UN_YES}, {0, 2}},
        {"no to all at once", {IDC_UN_NO_TO_ALL}, {}},
        {"yes to all at once", {IDC_UN_YES_TO_ALL}, {0, 1, 2}},
        {"no, then yes to all", {IDC_UN_NO, IDC_UN_YES_TO_ALL}, {1, 2}},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir folder("unshared");
        // The second name holds "%2", which must reach the question as it is.
        const std::vector<std::string> files = {file(folder.file("first.dll")),
                                                file(folder.file("odd%2name.dll")),
                                                file(folder.file("third.dll"))};
        // A count of 1 drops to 0 in the walk, which is what brings up the question.
        for (const std::string& f : files) shared_.setCount(f, 1);
        const std::string absent = folder.file("absent.dll");  // counted, but not there: no prompt
        shared_.setCount(absent, 1);
        LogFixture log;
        // The absent file stands between the other two, so the second prompt naming odd%2name.dll
        // shows that it was passed over without a question.
        log.sharedFiles = {files[0], absent, files[1]};
        log.systemFiles = {files[2]};
        log.write(app_);

        CopyRun run(app_);
        HWND removal = confirmAndWaitForRemoval(run.process());
        ASSERT_NE(removal, nullptr);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            HWND prompt = ui::waitForDialog(kSharedTitle, run.process().id());
            ASSERT_NE(prompt, nullptr) << "prompt " << i << "\n"
                                       << ui::describeWindows(run.process().id());
            if (i == 0) {
                EXPECT_EQ(
                    ui::controlText(prompt, IDC_UN_TEXT),
                    "Shared file first.dll in " + folder.path() + " is no longer used. Remove it?");
                ui::saveScreenshot(prompt, "uninstall-shared-prompt");
                // Neither dialog gives way to Esc or the close box while the walk waits.
                ui::postKey(prompt, VK_ESCAPE);
                ui::closeWindow(prompt);
                ui::closeWindow(removal);
                ui::pressEscape(removal);
                // The keys and close requests must have been handled before the windows are looked
                // at. Without this wait the checks could pass simply because nothing had happened
                // yet.
                ASSERT_TRUE(ui::waitForIdle(removal));
                EXPECT_TRUE(IsWindowVisible(prompt));
                EXPECT_TRUE(IsWindowVisible(removal));
                EXPECT_FALSE(ui::isEnabled(removal, IDC_UN_OK));
                EXPECT_FALSE(ui::isEnabled(removal, IDC_UN_DETAILS));
                EXPECT_EQ(ui::controlText(removal, IDC_UN_CLOSING_TEXT), "");
                for (int check : kChecks)
                    EXPECT_FALSE(ui::isVisible(removal, check))
                        << "no stage has ended yet: " << check;
                ui::saveScreenshot(removal, "uninstall-removal-during-walk");
            }
            if (i == 1) {
                EXPECT_EQ(ui::controlText(prompt, IDC_UN_TEXT),
                          "Shared file odd%2name.dll in " + folder.path() +
                              " is no longer used. Remove it?");
            }
            ui::clickButton(prompt, c.answers[i]);
            // All prompts share one title, so the old window must be gone before the next search,
            // or that search could find it again and the answer would go to the wrong file.
            ASSERT_TRUE(ui::waitForWindowGone(prompt));
        }
        // One prompt too many would hold the walk for good, so the wait has its own limit of 10
        // seconds.
        ASSERT_TRUE(waitForRemovalEnd(removal, ui::Ms(10000)))
            << "the walk asked more often than expected\n"
            << ui::describeWindows(run.process().id());
        EXPECT_EQ(finishRemoval(run, removal), 0u);

        // The use is taken off even though the file is missing, 1 - 1 = 0, and the entry stays in
        // the list.
        EXPECT_EQ(shared_.count(absent), 0);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(files[i]);
            const bool removed = c.removed.count(i) != 0;
            EXPECT_EQ(fixture::fileExists(files[i]), !removed);
            // A removed file leaves the list; a kept one stays counted at 0.
            EXPECT_EQ(shared_.count(files[i]), removed ? -1 : 0);
        }
    }
}

// Two reasons for leftovers meet here: a logged file that is held open, and an unlogged file that
// keeps its folder, and so the application folder above it, from being empty.
TEST_F(RemovalTest, ItemsLeftInPlaceAreListedInDetails) {
    const std::string held = file(app_ + "held.dat");
    const std::string data = app_ + "Data";
    file(data + "\\mine.txt");  // made by the user, not in the log
    LogFixture log;
    log.appFiles = {held, app_ + "setup.log"};
    log.appDirs = {data, app_.substr(0, app_.size() - 1)};
    log.write(app_);
    HeldFile holding(held);

    CopyRun run(app_);
    HWND removal = confirmAndWaitForRemoval(run.process());
    ASSERT_NE(removal, nullptr);
    ASSERT_TRUE(waitForRemovalEnd(removal));
    EXPECT_EQ(ui::controlText(removal, IDC_UN_CLOSING_TEXT), kLeftSomething);
    ASSERT_TRUE(ui::isEnabled(removal, IDC_UN_DETAILS));
    ui::saveScreenshot(removal, "uninstall-removal-left-items");

    ui::pressEscape(removal);
    ui::closeWindow(removal);
    ASSERT_TRUE(ui::waitForIdle(removal));
    EXPECT_TRUE(IsWindowVisible(removal)) << "only OK closes the removal dialog";

    ui::clickButton(removal, IDC_UN_DETAILS);
    HWND details = ui::waitForDialog(kDetailsTitle, run.process().id());
    ASSERT_NE(details, nullptr) << ui::describeWindows(run.process().id());
    EXPECT_EQ(ui::controlText(details, IDOK), kDetailsClose);
    // The lines follow the walk: the file first, then the folders in the order of the log, each
    // line closed by a line break. Only the file carries the note about the restart. The user's
    // own file is not named, as the removal never tried to delete it.
    EXPECT_EQ(ui::controlText(details, IDC_UN_DETAILS_LIST),
              std::string(kFileNotDeleted) + " \"" + held + "\" (deleted at the next restart)\r\n" +
                  kFolderNotRemoved + " \"" + data + "\"\r\n" + kFolderNotRemoved + " \"" +
                  app_.substr(0, app_.size() - 1) + "\"\r\n");
    ui::saveScreenshot(details, "uninstall-details");
    ui::closeWindow(details);
    ASSERT_TRUE(ui::waitForIdle(details));
    EXPECT_TRUE(IsWindowVisible(details)) << "the close box does not end the details window";
    ui::clickButton(details, IDOK);
    ASSERT_TRUE(ui::waitForWindowGone(details));

    EXPECT_EQ(finishRemoval(run, removal), 0u);
    EXPECT_TRUE(fixture::fileExists(held));
    // A failure does not stop the walk: the log stands after the held file in the list and is
    // still deleted.
    EXPECT_FALSE(fixture::fileExists(app_ + "setup.log"));
    // The file in use waits for the restart; the folders that hold the user's file do not.
    const std::vector<std::string> pending = pendingDeletions();
    EXPECT_NE(std::find(pending.begin(), pending.end(), held), pending.end());
    for (const std::string& folder : {data, app_.substr(0, app_.size() - 1)})
        EXPECT_EQ(std::find(pending.begin(), pending.end(), folder), pending.end()) << folder;
    forgetPendingRename(held);
}

TEST_F(RemovalTest, EmptyLogRunsEveryStageAndTextsComeFromTheLog) {
    LogFixture log;
    // Only the first %1 gives way to the product name; the second must reach the dialog unchanged.
    log.confirmQuestion = "Remove %1 now? (%1 stays once)";
    log.write(app_);

    CopyRun run(app_);
    HWND confirm = ui::waitForDialog(kConfirmTitle, run.process().id());
    ASSERT_NE(confirm, nullptr) << ui::describeWindows(run.process().id());
    EXPECT_EQ(ui::controlText(confirm, IDC_UN_TEXT), "Remove Fairway Test now? (%1 stays once)");
    EXPECT_EQ(ui::controlText(confirm, IDC_UN_YES), "&Yes");
    expectCentred(confirm);
    ui::clickButton(confirm, IDC_UN_YES);
    HWND removal = ui::waitForDialog(kRemovalTitle, run.process().id());
    ASSERT_NE(removal, nullptr);
    expectCentred(removal);
    ASSERT_TRUE(waitForRemovalEnd(removal));
    // A stage without items still ends and gets its mark.
    for (int check : kChecks) EXPECT_TRUE(ui::isVisible(removal, check)) << "check mark " << check;
    EXPECT_EQ(ui::controlText(removal, IDC_UN_CLOSING_TEXT), kAllRemoved);
    EXPECT_FALSE(ui::isEnabled(removal, IDC_UN_DETAILS));
    EXPECT_EQ(finishRemoval(run, removal), 0u);
}

// The fixed texts of the dialogs come from setup.log's [UNINSTALLTEXTS] where a language file
// translated them; a text it does not carry, and every text of an older log, stays the English
// of the templates.
TEST_F(RemovalTest, FixedTextsComeFromTheLogWhereItCarriesThem) {
    namespace T = uninstall_texts;
    // A text is stored in the log under its number. A null translation means that the section
    // leaves the text out, so English is expected in both rounds.
    struct Text {
        int number;
        int control;  // in its dialog; 0 for the shared-file prompt's title
        const char* english;
        const char* translated;
    };
    const std::vector<Text> confirmTexts = {{T::kConfirmYes, IDC_UN_YES, "&Yes", "&Ja"},
                                            {T::kConfirmNo, IDC_UN_NO, "&No", "&Nein"}};
    // The \xfc is one byte, the u umlaut of the Windows-1252 code page. The n behind it is no hex
    // digit and so ends the escape; a following letter from a to f would be drawn into it.
    const std::vector<Text> removalTexts = {
        {T::kStageSharedFiles, IDC_UN_STAGE1, "Shared program files...", "Stufe eins"},
        {T::kStageSystemFiles, IDC_UN_STAGE2, "Standard program files...", "Stufe zwei"},
        {T::kStageFolderItems, IDC_UN_STAGE3, "Folder items...", "Stufe drei"},
        {T::kStageProgramFolders, IDC_UN_STAGE4, "Program folders...", "Stufe vier"},
        {T::kStageProgramDirs, IDC_UN_STAGE5, "Program directories...", "Stufe f\xfcnf"},
        {T::kStageRegistry, IDC_UN_STAGE6, "Program registry entries...", "Stufe sechs"},
        {T::kRemovalDetails, IDC_UN_DETAILS, "Details...", "Einzelheiten..."},
        {T::kRemovalOk, IDC_UN_OK, "OK", nullptr}};  // not carried: stays English
    // The title has to stay first, because the prompt is looked up through element 0. It belongs
    // to the window and not to a control, so the loop over the controls skips it.
    const std::vector<Text> promptTexts = {
        {T::kSharedTitle, 0, "Remove Shared File?", "Gemeinsame Datei entfernen?"},
        {T::kSharedYes, IDC_UN_YES, "&Yes", "J&a"},
        {T::kSharedYesToAll, IDC_UN_YES_TO_ALL, "Yes to &All", "Ja, &alle"},
        {T::kSharedNo, IDC_UN_NO, "&No", "N&ein"},
        {T::kSharedNoToAll, IDC_UN_NO_TO_ALL, "N&o to All", "Nein, a&lle"}};
    for (const bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "carried in the log" : "an older log");
        fixture::TempDir folder("unfixedtexts");
        const std::string dll = file(folder.file("lonely.dll"));
        // A last use is needed to make the prompt appear, since its texts can only be read while
        // it is open.
        shared_.setCount(dll, 1);
        LogFixture log;
        log.sharedFiles = {dll};
        std::string section;
        for (const std::vector<Text>* group : {&confirmTexts, &removalTexts, &promptTexts})
            for (const Text& t : *group)
                if (t.translated) section += std::to_string(t.number) + "=" + t.translated + "\r\n";
        // The section is put behind the ordinary log text, one "number=text" line for each
        // translation. In the second round it is left out, which makes the file look like an older
        // log.
        fixture::writeFile(app_ + "setup.log",
                           log.text() + (carried ? "[UNINSTALLTEXTS]\r\n" + section : ""));
        auto expected = [carried](const Text& t) {
            return std::string(carried && t.translated ? t.translated : t.english);
        };

        CopyRun run(app_);
        HWND confirm = ui::waitForDialog(kConfirmTitle, run.process().id());
        ASSERT_NE(confirm, nullptr) << ui::describeWindows(run.process().id());
        for (const Text& t : confirmTexts)
            EXPECT_EQ(ui::controlText(confirm, t.control), expected(t));
        ui::clickButton(confirm, IDC_UN_YES);
        HWND removal = ui::waitForDialog(kRemovalTitle, run.process().id());
        ASSERT_NE(removal, nullptr);
        for (const Text& t : removalTexts)
            EXPECT_EQ(ui::controlText(removal, t.control), expected(t));

        // The window is searched by the title expected in this round, so finding it is already the
        // check of the title.
        HWND prompt = ui::waitForDialog(expected(promptTexts[0]), run.process().id());
        ASSERT_NE(prompt, nullptr) << ui::describeWindows(run.process().id());
        for (const Text& t : promptTexts) {
            if (t.control != 0) {
                EXPECT_EQ(ui::controlText(prompt, t.control), expected(t));
            }
        }
        if (carried) {
            ui::saveScreenshot(removal, "uninstall-removal-translated");
            ui::saveScreenshot(prompt, "uninstall-shared-prompt-translated");
        }
        // Answering No keeps the file, and the walk can then run to its end.
        ui::clickButton(prompt, IDC_UN_NO);
        ASSERT_TRUE(waitForRemovalEnd(removal));
        EXPECT_EQ(finishRemoval(run, removal), 0u);
        EXPECT_TRUE(fixture::fileExists(dll));
        DeleteFileA(dll.c_str());
    }
}

TEST_F(RemovalTest, WalkEndingThroughAnErrorStillLetsTheDialogClose) {
    LogFixture log;
    log.write(app_);
    CopyRun run(app_);
    // The question is built from the log, so once it is on the screen the first reading is over.
    // The log may be deleted only after that and before the click that starts the walk.
    HWND confirm = ui::waitForDialog(kConfirmTitle, run.process().id());
    ASSERT_NE(confirm, nullptr);
    // The walk reads the log again when it starts; without it the walk fails at once.
    ASSERT_TRUE(DeleteFileA((app_ + "setup.log").c_str()));
    ui::clickButton(confirm, IDC_UN_YES);
    HWND removal = ui::waitForDialog(kRemovalTitle, run.process().id());
    ASSERT_NE(removal, nullptr);
    ASSERT_TRUE(waitForRemovalEnd(removal));
    // The closing text reports leftovers although the list is empty: an error that ends the walk
    // counts as something left, but adds no line for the details.
    EXPECT_EQ(ui::controlText(removal, IDC_UN_CLOSING_TEXT), kLeftSomething);
    EXPECT_FALSE(ui::isEnabled(removal, IDC_UN_DETAILS)) << "nothing was listed";
    // The exit code stays 0 even after a failed walk.
    EXPECT_EQ(finishRemoval(run, removal), 0u);
}

}  // namespace
