// The shipped setup folder, end to end on this Wine machine: install through the wizard, play
// from the shortcut, remove through the uninstall entry, and compare the machine before and after.
#include "tools/uidriver/TestFiles.h"
#include "tools/uidriver/UiDriver.h"
#include "tests/product/ProductMachine.h"
#include "tests/uninstall/UninstallTestSupport.h"
#include "tools/walk/Walkthrough.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace fixture;

// The packaged setup folder (env PEBRIX_DIST_DIR, set by the build's test settings).
std::string dist() {
    const char* d = getenv("PEBRIX_DIST_DIR");
    return d ? ui::windowsPath(d) : std::string();
}

// Copies a folder tree's files into an existing folder; false when one could not be copied.
bool copyTree(const std::string& from, const std::string& to) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = CreateDirectoryA((to + "\\" + name).c_str(), nullptr) &&
                 copyTree(from + "\\" + name, to + "\\" + name) && ok;
        } else {
            ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), TRUE) && ok;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

// All users' Start-menu programs, where the package puts its shortcuts.
std::string programsFolder() { return product::specialFolder(CSIDL_COMMON_PROGRAMS); }

std::string programFilesFolder() { return product::specialFolder(CSIDL_PROGRAM_FILES); }

// The captions of the wizard's pages in the order they opened, as the English file names them.
const std::vector<std::string> kEnglishPages = {"Select Language",
                                                "Welcome",
                                                "Software License Agreement",
                                                "Readme Information",
                                                "User Information",
                                                "Choose Destination Location",
                                                "Select Program Folder",
                                                "Start Copying Files",
                                                "Installing Pebrix",
                                                "Setup Complete"};

// The captions of the windows a walk saw, without setup's splash and background.
std::vector<std::string> wizardCaptions(const walk::InstallResult& r) {
    std::vector<std::string> captions;
    for (const walk::PageSeen& p : r.pages) {
        if (p.caption != "splash" && p.caption != "background") captions.push_back(p.caption);
    }
    return captions;
}

// Resolves a saved shell link to its target path.
std::string linkTarget(const std::string& lnk) {
    std::string target;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link)))) {
        return target;
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, lnk.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            char path[MAX_PATH] = {};
            if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) target = path;
        }
        file->Release();
    }
    link->Release();
    return target;
}

// The texts of a language file ("key=value" lines; of one section when section is given), with
// the product's name and version put in as setup shows them.
std::set<std::string> languageTexts(const std::string& file, const std::string& section = "") {
    std::set<std::string> texts;
    std::optional<std::string> content = readFile(file);
    if (!content) return texts;
    size_t start = 0;
    bool inSection = section.empty();
    while (start < content->size()) {
        size_t end = content->find('\n', start);
        if (end == std::string::npos) end = content->size();
        std::string line = content->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inSection = section.empty() || line == "[" + section + "]";
            continue;
        }
        size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos) continue;
        std::string text = line.substr(eq + 1);
        for (auto [name, value] : {std::pair<std::string, std::string>{"%ProductName%", "Pebrix"},
                                   {"%ProductVersion%", "1.0"}}) {
            for (size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, name.size(), value);
        }
        if (!text.empty()) texts.insert(text);
    }
    return texts;
}

// A fresh Wine prefix has notepad and its "txtfile" class but no ".txt" extension key, so the
// Finish page's readme box would only get the shell's "no program" box. For the test's duration
// .txt is mapped to txtfile, as on every Windows machine; removed afterwards. (Wine's classes
// root does not look at the user's own classes, so the key goes into the classes root itself.)
class TextFileAssociation {
public:
    TextFileAssociation() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ".txt", 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegCloseKey(key);
            return;
        }
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ".txt", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("txtfile"), 8);
            RegCloseKey(key);
            made_ = true;
        }
    }
    ~TextFileAssociation() {
        if (made_) RegDeleteKeyA(HKEY_CLASSES_ROOT, ".txt");
    }
    TextFileAssociation(const TextFileAssociation&) = delete;
    TextFileAssociation& operator=(const TextFileAssociation&) = delete;

private:
    bool made_ = false;
};

// The rows of Wine's own list of installed programs (its uninstaller's window, which no one here
// wrote): name, publisher and version as that window shows them. Read from the list view of its
// process through memory of that process, as a list view answers only in its own address space.
std::vector<std::vector<std::string>> programListRows(const std::string& shotName) {
    std::vector<std::vector<std::string>> rows;
    ui::Process list = ui::Process::start("uninstaller.exe");
    HWND view = nullptr;
    HWND window = nullptr;
    ui::waitUntil(
        [&] {
            for (HWND top : ui::topLevelWindows(list.id())) {
                view = FindWindowExA(top, nullptr, "SysListView32", nullptr);
                for (HWND child = FindWindowExA(top, nullptr, nullptr, nullptr);
                     view == nullptr && child != nullptr;
                     child = FindWindowExA(top, child, nullptr, nullptr))
                    view = FindWindowExA(child, nullptr, "SysListView32", nullptr);
                if (view != nullptr && SendMessageA(view, LVM_GETITEMCOUNT, 0, 0) > 0) {
                    window = top;
                    return true;
                }
            }
            return false;
        },
        20s);
    if (window == nullptr) return rows;
    ui::saveScreenshot(window, shotName);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, list.id());
    constexpr SIZE_T kText = 512;
    char* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kText, MEM_COMMIT, PAGE_READWRITE));
    const int count = static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; remote != nullptr && item < count; ++item) {
        std::vector<std::string> row;
        for (int column = 0; column < 3; ++column) {
            LVITEMA request{};
            request.iSubItem = column;
            request.pszText = remote + sizeof(LVITEMA);
            request.cchTextMax = kText;
            char text[kText] = {};
            WriteProcessMemory(process, remote, &request, sizeof request, nullptr);
            const LRESULT length =
                SendMessageA(view, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(remote));
            ReadProcessMemory(process, remote + sizeof(LVITEMA), text, kText - 1, nullptr);
            row.emplace_back(text, static_cast<std::size_t>(length > 0 ? length : 0));
        }
        rows.push_back(row);
    }
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    list.kill();
    return rows;
}

// What "uninstaller --list" prints, one "key|||name" line per program.
std::string programListText(const std::string& folder) {
    const std::string out = folder + "\\list.txt";
    ui::Process list = ui::Process::start("cmd.exe /c uninstaller.exe --list > \"" + out + "\"");
    list.waitForExit(30s);
    return readFile(out).value_or("");
}

class ProductRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fileExists(dist() + "\\setup.exe")) << "build the dist target first";
        CoInitialize(nullptr);
        before_ = product::MachineState::read();
        ASSERT_EQ(walk::readInstalledProduct().uninstallString, "")
            << "Pebrix is installed already";
    }
    void TearDown() override {
        // Whatever happened, take the product off again so the next test starts clean.
        walk::InstalledProduct p = walk::readInstalledProduct();
        if (!p.uninstallString.empty()) walk::uninstall(p.uninstallString, "cleanup");
        CoUninitialize();
    }

    void uninstallAndCompare() {
        walk::InstalledProduct p = walk::readInstalledProduct();
        ASSERT_FALSE(p.uninstallString.empty());
        // The uninstaller's relaunched copy runs from a temporary folder of the test, so what it
        // leaves there can be seen.
        TempDir temp("removaltemp");
        walk::UninstallResult r = walk::uninstall(p.uninstallString, testName() + "-uninstall",
                                                  {{"TMP", temp.path()}, {"TEMP", temp.path()}});
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(r.closingText, "Uninstall successfully completed.");
        product::expectSame(before_, product::MachineState::read());
        expectOnlyDeletionsAtRestart(temp.path());
    }

    // Every file and folder below folder, folders before what they hold.
    static void collectTree(const std::string& folder, std::vector<std::string>& out) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            out.push_back(folder + "\\" + name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) collectTree(out.back(), out);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }

    // The copy cannot delete its own file or its folder, so it schedules both for deletion at
    // the next restart as its last act: whatever the removal left in its temporary folder must
    // be scheduled.
    static void expectOnlyDeletionsAtRestart(const std::string& folder) {
        const std::vector<std::string> pending = untest::pendingDeletions();
        std::vector<std::string> left;
        collectTree(folder, left);
        EXPECT_FALSE(left.empty()) << "the uninstaller ran no copy from " << folder;
        for (const std::string& path : left) {
            const bool scheduled =
                std::any_of(pending.begin(), pending.end(), [&](const std::string& entry) {
                    return lstrcmpiA(entry.c_str(), path.c_str()) == 0;
                });
            EXPECT_TRUE(scheduled) << path << " stays for good: not scheduled for deletion";
        }
        for (const std::string& path : pending) {
            if (path.compare(0, folder.size(), folder) == 0) untest::forgetPendingRename(path);
        }
    }

    static std::string testName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    product::MachineState before_;
};

TEST_F(ProductRoundTrip, InstallsPlaysFromItsShortcutAndUninstallsWithoutATrace) {
    walk::InstallOptions options;
    options.setupFolder = dist();
    options.shotPrefix = testName();
    options.viewReadme = true;
    TextFileAssociation textFiles;
    walk::InstallResult r = walk::install(options);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, 0u);
    // The Finish page opens the installed readme first and starts the game after its viewer closed.
    EXPECT_NE(r.readmeViewer.find("readme"), std::string::npos) << r.readmeViewer;
    EXPECT_TRUE(r.gameShown);
    // The wizard's pages, then the readme viewer and the game's splash and board.
    std::vector<std::string> captions = wizardCaptions(r);
    ASSERT_GE(captions.size(), kEnglishPages.size());
    captions.resize(kEnglishPages.size());
    EXPECT_EQ(captions, kEnglishPages);

    walk::InstalledProduct p = walk::readInstalledProduct();
    EXPECT_EQ(p.appDir, programFilesFolder() + "\\Pebrix");
    EXPECT_EQ(p.displayName, "Pebrix golf puzzle");
    EXPECT_EQ(p.uninstallString, "\"" + p.appDir + "\\uninstall.exe\"");
    for (const char* f : {"Pebrix.exe", "default.txt", "qel.txt", "readme.txt", "uninstall.exe",
                          "setup.log", "SOUND\\START.WAV", "SOUND\\golf.ico"}) {
        EXPECT_TRUE(fileExists(p.appDir + "\\" + f)) << f;
    }
    std::string group = programsFolder() + "\\Pebrix\\";
    EXPECT_EQ(linkTarget(group + "Pebrix.lnk"), p.appDir + "\\Pebrix.exe");
    EXPECT_EQ(linkTarget(group + "Pebrix Readme.lnk"), p.appDir + "\\readme.txt");
    EXPECT_EQ(linkTarget(group + "Uninstall Pebrix.lnk"), p.appDir + "\\uninstall.exe");
    auto url = readFile(group + "Pebrix on the Web.url");
    ASSERT_TRUE(url.has_value());
    EXPECT_NE(url->find("URL=http://pebrix.example/"), std::string::npos) << *url;

    // The game starts from its shortcut, in its own folder.
    ui::Process game =
        ui::Process::start(ui::quoteArgument(linkTarget(group + "Pebrix.lnk")), p.appDir);
    HWND splash = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] { return !ui::topLevelWindows(game.id()).empty(); }, 20s));
    splash = ui::topLevelWindows(game.id()).front();
    ui::saveScreenshot(splash, testName() + "-shortcut-game");
    game.kill();

    uninstallAndCompare();
}

// What a user who copied the setup folder onto a Windows machine has: nothing but the shipped
// files in a folder of their own, and no DLL that Wine adds and Windows lacks.
TEST_F(ProductRoundTrip, InstallsFromACopyOfTheShippedFilesAloneOnACleanSystem) {
    char windows[MAX_PATH] = {};
    ASSERT_NE(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    for (const char* system : {"system32", "syswow64"}) {
        ASSERT_FALSE(fileExists(std::string(windows) + "\\" + system + "\\zlib1.dll"))
            << "the test prefix's " << system << " still holds Wine's zlib1.dll";
    }
    TempDir copy("shipped");
    ASSERT_TRUE(copyTree(dist(), copy.path()));
    ASSERT_EQ(folderSnapshot(copy.path()), folderSnapshot(dist()));

    walk::InstallOptions options;
    options.setupFolder = copy.path();
    options.shotPrefix = testName();
    walk::InstallResult r = walk::install(options);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, 0u);
    std::vector<std::string> captions = wizardCaptions(r);
    ASSERT_GE(captions.size(), kEnglishPages.size());
    captions.resize(kEnglishPages.size());
    EXPECT_EQ(captions, kEnglishPages);
    EXPECT_TRUE(r.gameShown);  // the installed game started too
    uninstallAndCompare();
}

TEST_F(ProductRoundTrip, GermanTextsOnEveryPageAfterChoosingGerman) {
    walk::InstallOptions options;
    options.setupFolder = dist();
    options.language = "German";
    options.startGame = false;
    options.shotPrefix = testName();
    walk::InstallResult r = walk::install(options);
    ASSERT_EQ(r.failure, "");
    std::vector<std::string> captions = wizardCaptions(r);
    std::vector<std::string> expected = {"Select Language",
                                         "Willkommen",
                                         "Lizenzvertrag",
                                         "Liesmich-Informationen",
                                         "Benutzerinformationen",
                                         "Zielordner w\xe4hlen",
                                         "Programmordner w\xe4hlen",
                                         "Kopieren starten",
                                         "Pebrix wird installiert",
                                         "Setup abgeschlossen"};
    EXPECT_EQ(captions, expected);
    // No page after the Language page shows a text that only the English file has.
    std::set<std::string> german = languageTexts(dist() + "\\German.dat");
    std::set<std::string> englishOnly;
    for (const std::string& text : languageTexts(dist() + "\\English.dat")) {
        if (!german.count(text)) englishOnly.insert(text);
    }
    ASSERT_GT(englishOnly.size(), 50u);
    bool afterLanguage = false;
    for (const walk::PageSeen& page : r.pages) {
        if (afterLanguage) {
            for (const std::string& text : page.texts) {
                EXPECT_EQ(englishOnly.count(text), 0u)
                    << "English on \"" << page.caption << "\": " << text;
            }
        }
        afterLanguage = afterLanguage || page.caption == "Select Language";
    }
    // The uninstaller speaks the language chosen during setup.
    walk::InstalledProduct p = walk::readInstalledProduct();
    auto log = readFile(p.appDir + "\\setup.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("1204=Die Deinstallation wurde erfolgreich abgeschlossen."),
              std::string::npos);

    walk::UninstallResult u = walk::uninstall(p.uninstallString, testName() + "-uninstall");
    ASSERT_EQ(u.failure, "");
    // Its texts come from setup.log, the buttons and stage lines of its dialogs too: no text that
    // only the English file has may show in any of its windows.
    std::set<std::string> englishUninstall;
    for (const std::string& text : languageTexts(dist() + "\\English.dat", "UNINSTALL_DIALOG")) {
        if (englishOnly.count(text)) englishUninstall.insert(text);
    }
    ASSERT_GE(englishUninstall.size(), 10u);
    for (const walk::PageSeen& window : u.windows) {
        for (const std::string& text : window.texts) {
            EXPECT_EQ(englishUninstall.count(text), 0u)
                << "English in the uninstaller's " << window.caption << ": " << text;
        }
    }
    EXPECT_EQ(u.closingText, "Die Deinstallation wurde erfolgreich abgeschlossen.");
    product::expectSame(before_, product::MachineState::read());
}

TEST_F(ProductRoundTrip, ReinstallQuestionNoInstallsAgainYesRemoves) {
    walk::InstallOptions options;
    options.setupFolder = dist();
    options.startGame = false;
    options.shotPrefix = testName();
    walk::InstallResult first = walk::install(options);
    ASSERT_EQ(first.failure, "");
    EXPECT_FALSE(first.reinstallAsked);
    std::string folder = walk::readInstalledProduct().appDir;

    options.shotPrefix = testName() + "-again";
    walk::InstallResult again = walk::install(options);
    ASSERT_EQ(again.failure, "");
    EXPECT_TRUE(again.reinstallAsked);
    EXPECT_EQ(again.targetFolder, folder);
    EXPECT_EQ(walk::readInstalledProduct().appDir, folder);

    // A third run, answered "Yes": setup hands over to the registered uninstaller, which takes
    // away what both installations made.
    options.shotPrefix = testName() + "-remove";
    options.reinstallAnswer = 1059;
    walk::InstallResult removed = walk::install(options);
    ASSERT_EQ(removed.failure, "");
    EXPECT_TRUE(removed.reinstallAsked);
    EXPECT_EQ(removed.exitCode, 0u);
    ASSERT_EQ(removed.removal.failure, "");
    EXPECT_EQ(removed.removal.closingText, "Uninstall successfully completed.");
    product::expectSame(before_, product::MachineState::read());
}

TEST_F(ProductRoundTrip, ImitationWalksEveryPageAndLeavesNothing) {
    walk::InstallOptions options;
    options.setupFolder = dist();
    options.imitation = true;
    options.startGame = false;
    options.shotPrefix = testName();
    walk::InstallResult r = walk::install(options);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(wizardCaptions(r), kEnglishPages);
    product::expectSame(before_, product::MachineState::read());
}

// What an administrator does: install from the command line into a folder with a blank, see the
// product in the system's list with its version and publisher, remove it from the command line
// and learn the result from the exit code; the machine is as before.
TEST_F(ProductRoundTrip, SilentCommandLineInstallAndRemovalLeaveNothing) {
    const std::string folder = programFilesFolder() + "\\Pebrix Golf";
    ui::Process setup =
        ui::Process::start(ui::quoteArgument(dist() + "\\setup.exe") + " /S /D=" + folder, dist());
    const std::optional<DWORD> setupCode = setup.waitForExit(120s);
    ASSERT_TRUE(setupCode.has_value());
    EXPECT_EQ(*setupCode, 0u);
    walk::InstalledProduct p = walk::readInstalledProduct();
    EXPECT_EQ(p.appDir, folder);
    EXPECT_EQ(p.uninstallString, "\"" + folder + "\\uninstall.exe\"");
    EXPECT_TRUE(fileExists(folder + "\\Pebrix.exe"));

    TempDir scratch("silentlist");
    EXPECT_NE(programListText(scratch.path()).find("Pebrix|||Pebrix golf puzzle"),
              std::string::npos);
    const std::vector<std::string> row = {"Pebrix golf puzzle", "Halvane Software", "1.0"};
    const std::vector<std::vector<std::string>> rows = programListRows(testName() + "-list");
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end())
        << "rows: " << rows.size() << (rows.empty() ? "" : ", first: " + rows[0][0]);

    // The copies the removal leaves for the next restart go into a temporary folder of the test.
    TempDir temp("silenttemp");
    ui::Process removal = ui::Process::start(p.uninstallString + " /S", "",
                                             {{"TMP", temp.path()}, {"TEMP", temp.path()}});
    const std::optional<DWORD> removalCode = removal.waitForExit(120s);
    ASSERT_TRUE(removalCode.has_value());
    EXPECT_EQ(*removalCode, 0u);
    EXPECT_FALSE(fileExists(temp.path() + "\\uninstall-details.txt"));
    product::expectSame(before_, product::MachineState::read());
    for (const std::string& path : untest::pendingDeletions()) {
        if (path.compare(0, temp.path().size(), temp.path()) == 0)
            untest::forgetPendingRename(path);
    }
}

}  // namespace
