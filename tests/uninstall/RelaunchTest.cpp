// The uninstaller's processes: the first start handing over to a temporary copy, the copy's
// exit codes and its own deletion at the next restart, and the missing-log report.
#include <gtest/gtest.h>

#include <winternl.h>

#include <algorithm>

#include "tests/uninstall/UninstallTestSupport.h"
#include "uninstall/UninstallIds.h"

namespace {

using namespace untest;

// The command line another process was started with, read from its process parameters.
std::string commandLineOf(DWORD processId) {
    // PROCESS_VM_READ is needed for the ReadProcessMemory calls below, not for the query. Both
    // failures give a text in angle brackets, so a failed comparison prints the reason instead of
    // an empty line.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return "<cannot open>";
    using QueryFn = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    // ntdll.dll is loaded in every Windows process, so its handle can be looked up without loading
    // or freeing the library.
    auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    std::string out = "<cannot read>";
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    // Each step yields the address for the next: basic information gives the PEB, the PEB gives
    // the process parameters, and those give the text buffer. These addresses belong to the other
    // process, so each block has to be copied over before its pointers can be used.
    if (query && query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0 &&
        ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) &&
        ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters,
                          nullptr)) {
        // Length counts bytes without a terminator: 84 bytes become 42 wide characters.
        std::wstring wide(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
        if (ReadProcessMemory(process, parameters.CommandLine.Buffer, &wide[0],
                              parameters.CommandLine.Length, nullptr)) {
            // The first call only measures. Because the length is passed in, n excludes a
            // terminator and the string gets exactly the converted bytes.
            const int n =
                WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
            out.assign(static_cast<std::size_t>(n), '\0');
            WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &out[0], n,
                                nullptr, nullptr);
        }
    }
    CloseHandle(process);
    return out;
}

// Returns the full path of a running program, or an empty string when the process cannot be opened
// or queried.
std::string imagePathOf(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process == nullptr) return "";
    char path[MAX_PATH * 4] = {};
    DWORD size = sizeof path;
    using QueryImageFn = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);
    auto queryImage = reinterpret_cast<QueryImageFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA")));
    std::string out;
    // The size goes in as the buffer's capacity and comes back as the number of characters
    // written, without the terminator.
    if (queryImage && queryImage(process, 0, path, &size)) out.assign(path, size);
    CloseHandle(process);
    return out;
}

// The temporary path may contain short 8.3 names, so it is expanded before being compared with an
// image path. The result keeps its closing backslash, which the caller's folder part also has; if
// the expansion fails it is empty.
std::string temporaryFolder() {
    char buffer[MAX_PATH + 1] = {};
    GetTempPathA(sizeof buffer, buffer);
    char longName[MAX_PATH * 4] = {};
    GetLongPathNameA(buffer, longName, sizeof longName);
    return longName;
}

struct WindowSearch {
    std::string folder;   // programs running from here
    std::string caption;  // the first visible window found, quoted; "" when none
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    if (!IsWindowVisible(window)) return TRUE;
    const std::string image = imagePathOf(ui::windowProcessId(window));
    const std::string& folder = search->folder;
    if (lstrcmpiA(image.substr(0, folder.size()).c_str(), folder.c_str()) != 0) return TRUE;
    search->caption = "\"" + ui::windowText(window) + "\"";
    return FALSE;
}

// The caption of a visible top-level window of a program that runs from folder; "" when none.
std::string visibleWindowOfProgramIn(const std::string& folder) {
    WindowSearch search{folder, ""};
    EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.caption;
}

class RelaunchTest : public ::testing::Test {
protected:
    RelaunchTest() : root_("unrelaunch") {
        // The closing backslash lets file names be appended directly; tests that need the bare
        // folder cut it off. The blanks in the name make the quoting of command lines matter.
        app_ = root_.path() + "\\Fairway Golf Club\\";
        fixture::makeFolders(app_);
    }
    fixture::TempDir root_;
    std::string app_;
};

TEST_F(RelaunchTest, FirstStartHandsOverToATemporaryCopy) {
    LogFixture log;
    const std::string kept = app_ + "game.exe";
    fixture::writeFile(kept, "game");
    log.appFiles = {kept};
    log.write(app_);
    const std::string program =
        copyBuildFile("uninstall/uninstall.exe", app_.substr(0, app_.size() - 1), "uninstall.exe");

    ui::Process first = ui::Process::start("\"" + program + "\"", app_);
    const std::optional<DWORD> firstCode = first.waitForExit();
    ASSERT_TRUE(firstCode.has_value());
    EXPECT_EQ(*firstCode, static_cast<DWORD>(-1));

    HWND confirm = ui::waitForDialog(kConfirmTitle);
    ASSERT_NE(confirm, nullptr) << "no copy showed the confirmation";
    const DWORD copyId = ui::windowProcessId(confirm);
    ASSERT_NE(copyId, first.id());
    const std::string copy = imagePathOf(copyId);
    // In a folder of its own directly below the temporary folder, "Del" and 16 hex digits that
    // nobody can guess, the copy named after it.
    const std::string temp = temporaryFolder();
    const std::string copyFolder = copy.substr(0, copy.rfind('\\'));
    const std::string folderName = copyFolder.substr(copyFolder.rfind('\\') + 1);
    EXPECT_EQ(lstrcmpiA(copyFolder.substr(0, copyFolder.rfind('\\') + 1).c_str(), temp.c_str()), 0)
        << copy;
    EXPECT_EQ(folderName.size(), 19u) << copy;
    EXPECT_EQ(folderName.compare(0, 3, "Del"), 0) << copy;
    EXPECT_EQ(folderName.find_first_not_of("0123456789ABCDEF", 3), std::string::npos) << copy;
    EXPECT_EQ(lstrcmpiA(copy.substr(copyFolder.size() + 1).c_str(), (folderName + ".tmp").c_str()),
              0)
        << copy;

    // The four fields, the application folder with its blanks surviving in quotes.
    const std::string line = commandLineOf(copyId);
    const std::string expectedTail = "\"" + program + "\" \"" + app_ + " \"";
    ASSERT_GT(line.size(), expectedTail.size()) << line;
    EXPECT_EQ(line.substr(line.size() - expectedTail.size()), expectedTail) << line;
    EXPECT_EQ(lstrcmpiA(line.substr(0, copy.size() + 2).c_str(), ("\"" + copy + "\"").c_str()), 0)
        << line;
    const std::string handleField =
        line.substr(copy.size() + 3, line.size() - expectedTail.size() - copy.size() - 4);
    EXPECT_FALSE(handleField.empty());
    EXPECT_EQ(handleField.find_first_not_of("0123456789"), std::string::npos) << line;

    EXPECT_EQ(ui::windowText(confirm), kConfirmTitle);
    EXPECT_EQ(
        ui::controlText(confirm, IDC_UN_TEXT),
        "Are you sure you want to completely remove 'Fairway Test' and all of its components?");
    ui::saveScreenshot(confirm, "uninstall-confirm-first-start");

    // Declining removes nothing and ends the copy with 0, its deletion scheduled.
    HANDLE copyProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, copyId);
    ASSERT_NE(copyProcess, nullptr);
    ui::clickButton(confirm, IDC_UN_NO);
    EXPECT_EQ(WaitForSingleObject(copyProcess, 10000), WAIT_OBJECT_0);
    DWORD copyCode = 0xFFFF;
    GetExitCodeProcess(copyProcess, &copyCode);
    CloseHandle(copyProcess);
    EXPECT_EQ(copyCode, 0u);
    EXPECT_TRUE(fixture::fileExists(kept));
    EXPECT_TRUE(fixture::fileExists(app_ + "setup.log"));

    const std::vector<std::string> pending = pendingDeletions();
    auto scheduled = [&](const std::string& path) {
        return std::any_of(pending.begin(), pending.end(), [&](const std::string& p) {
            return lstrcmpiA(p.c_str(), path.c_str()) == 0;
        });
    };
    EXPECT_TRUE(scheduled(copy)) << "the copy is deleted at the next restart";
    EXPECT_TRUE(scheduled(copyFolder)) << "and its folder after it";
    forgetPendingRename(copy);
    forgetPendingRename(copyFolder);
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(copyFolder.c_str());
}

TEST_F(RelaunchTest, EscapeOnTheConfirmationQuitsLikeNo) {
    LogFixture log;
    log.write(app_);
    CopyRun run(app_);
    HWND confirm = ui::waitForDialog(kConfirmTitle, run.process().id());
    ASSERT_NE(confirm, nullptr);
    ui::pressEscape(confirm);
    const std::optional<DWORD> code = run.process().waitForExit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    EXPECT_TRUE(fixture::fileExists(app_ + "setup.log"));
}

TEST_F(RelaunchTest, HiddenMainWindowCarriesTheMenuAndExitQuits) {
    LogFixture log;
    log.write(app_);
    CopyRun run(app_);
    ASSERT_NE(ui::waitForDialog(kConfirmTitle, run.process().id()), nullptr);
    ui::WindowQuery query;
    query.caption = kMainTitle;
    query.className = "OrmBuilder";
    query.processId = run.process().id();
    // The main window is never shown here, so a search limited to visible windows would miss it.
    query.visibleOnly = false;
    HWND main = ui::findWindow(query);
    ASSERT_NE(main, nullptr) << ui::describeWindows(run.process().id());
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_NE(GetMenu(main), nullptr);

    // Menus and class icons are not readable from another process: read the program's own
    // resources instead, which the window loads.
    HMODULE resources =
        LoadLibraryExA(uninstallProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    // Loaded without LR_SHARED, each icon belongs to the test and must be destroyed.
    for (int size : {32, 16}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(resources, MAKEINTRESOURCEA(164), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        if (icon) DestroyIcon(icon);
    }
    HMENU menu = LoadMenuA(resources, MAKEINTRESOURCEA(156));
    ASSERT_NE(menu, nullptr);
    char text[64] = {};
    // Searching by command also reaches items inside submenus. If the item is missing, the zeroed
    // buffer stays empty and the comparison fails.
    GetMenuStringA(menu, 32775, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "E&xit");
    for (UINT item = 32776; item <= 32781; ++item)
        EXPECT_NE(GetMenuState(menu, item, MF_BYCOMMAND) & MF_GRAYED, 0u)
            << "Edit item " << item << " is disabled";
    // No window owns this menu, so nothing else would free it.
    DestroyMenu(menu);
    FreeLibrary(resources);

    // Exit from the menu quits like CmdQuit, even while the confirmation is up.
    PostMessageA(main, WM_COMMAND, 32775, 0);
    // The command is posted, not sent, so the test does not block inside the other process's
    // window procedure and can wait for the exit here.
    const std::optional<DWORD> code = run.process().waitForExit();
    ASSERT_TRUE(code.has_value()) << ui::describeWindows(run.process().id());
    EXPECT_EQ(*code, 0u);
}

// A log that is missing, or that could only read as listing nothing, ends the copy with one
// box and -1: nothing is removed, and no success is reported.
TEST_F(RelaunchTest, MissingOrUnreadableLogShowsOneBoxAndEndsWithMinusOne) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        bool writeLog;  // false: no setup.log at all
        std::string bytes;
        const char* text;
        const char* screenshot;
    };
    const std::string lines = "[COMMON]\nApplication_Name=Fairway Test\n[APPFILES]\n";
    const Case cases[] = {
        {"missing", false, "", "Can't open log file", "uninstall-missing-log"},
        {"empty", true, "", "Can't read log file: setup.log is empty.", "uninstall-empty-log"},
        {"UTF-16", true, "\xFF\xFE[\0C\0O\0M\0M\0O\0N\0]\0\r\0\n\0"s,
         "Can't read log file: setup.log is in UTF-16, not in the system's code page.",
         "uninstall-utf16-log"},
        {"UTF-16 without a byte-order mark", true, "[\0C\0O\0M\0M\0O\0N\0]\0\r\0\n\0"s,
         "Can't read log file: setup.log is in UTF-16, not in the system's code page.", nullptr},
        {"LF line ends", true, lines + app_ + "game.exe\n",
         "Can't read log file: the lines of setup.log end in LF, not in CR LF.",
         "uninstall-lf-log"},
    };
    const std::string kept = app_ + "game.exe";
    fixture::writeFile(kept, "game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA((app_ + "setup.log").c_str());
        if (c.writeLog) fixture::writeFile(app_ + "setup.log", c.bytes);
        CopyRun run(app_);
        std::optional<ui::MessageBoxInfo> box = ui::waitForMessageBox(run.process().id());
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(run.process().id());
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->caption, "Error");
        EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
        if (c.screenshot) ui::saveScreenshot(box->window, c.screenshot);
        ASSERT_TRUE(ui::dismissMessageBox(box->window, IDOK));
        const std::optional<DWORD> code = run.process().waitForExit();
        ASSERT_TRUE(code.has_value())
            << "a second box? " << ui::describeWindows(run.process().id());
        EXPECT_EQ(*code, static_cast<DWORD>(-1));
        const std::vector<std::string> pending = pendingDeletions();
        EXPECT_NE(std::find(pending.begin(), pending.end(), run.copyPath()), pending.end());
        EXPECT_TRUE(fixture::fileExists(kept));
    }
    DeleteFileA((app_ + "setup.log").c_str());
}

// "uninstall.exe /S" as a deployment tool starts it: the tool waits for that process and reads
// its exit code, and no window may appear that nobody is there to answer.
TEST_F(RelaunchTest, SilentRemovalWaitsForTheCopyAndReturnsItsResult) {
    struct Case {
        const char* name;
        bool writeLog;
        bool userFile;  // a file of the user's in the application folder keeps the folder
        DWORD code;
        bool lineFeedLog = false;  // instead of the log: one that lists the game with LF ends
    };
    const Case cases[] = {
        {"everything removed", true, false, 0},
        {"a folder left", true, true, 1},
        {"no setup.log", false, false, static_cast<DWORD>(-1)},
        {"a setup.log with LF line ends", false, false, static_cast<DWORD>(-1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir temp("unsilenttemp");
        const std::string app = app_ + c.name + "\\";
        fixture::makeFolders(app);
        const std::string program = copyBuildFile("uninstall/uninstall.exe",
                                                  app.substr(0, app.size() - 1), "uninstall.exe");
        const std::string game = app + "game.exe";
        fixture::writeFile(game, "game");
        // A shared file that no other program counts any more is kept without asking.
        SharedDllsKey counts;
        const std::string shared = root_.path() + "\\" + c.name + " shared.dll";
        fixture::writeFile(shared, "dll");
        counts.setCount(shared, 1);
        if (c.userFile) fixture::writeFile(app + "notes.txt", "mine");
        LogFixture log;
        log.sharedFiles = {shared};
        log.appFiles = {game, program, app + "setup.log"};
        log.appDirs = {app.substr(0, app.size() - 1)};
        if (c.writeLog) log.write(app);
        if (c.lineFeedLog)
            fixture::writeFile(app + "setup.log", "[COMMON]\n[APPFILES]\n" + game + "\n");

        // A link planted under the details list's fixed name must not be written through.
        const std::string details = temp.path() + "\\uninstall-details.txt";
        const std::string victim = root_.path() + "\\" + c.name + " victim.txt";
        fixture::writeFile(victim, "keep me");
        ASSERT_TRUE(CreateHardLinkA(details.c_str(), victim.c_str(), nullptr));
        ui::Process first = ui::Process::start("\"" + program + "\" /S", root_.path(),
                                               {{"TMP", temp.path()}, {"TEMP", temp.path()}});
        // A box nobody answers would keep it waiting; any window of the copy is seen here.
        std::string windowSeen;
        const bool ended = ui::waitUntil([&] {
            if (windowSeen.empty()) windowSeen = visibleWindowOfProgramIn(temp.path());
            return first.waitForExit(ui::Ms(0)).has_value();
        });
        ASSERT_TRUE(ended) << "still waiting";
        EXPECT_EQ(windowSeen, "");
        EXPECT_EQ(*first.waitForExit(), c.code);

        EXPECT_EQ(fixture::readFile(victim).value_or(""), "keep me");
        if (c.writeLog) {
            EXPECT_FALSE(fixture::fileExists(game));
            EXPECT_FALSE(fixture::fileExists(program)) << "moved aside, though it was running";
            EXPECT_TRUE(fixture::fileExists(shared));
            EXPECT_EQ(counts.count(shared), 0);
            EXPECT_EQ(fixture::folderExists(app), c.userFile);
        } else {
            EXPECT_TRUE(fixture::fileExists(game));
            EXPECT_TRUE(fixture::fileExists(program));
        }
        if (c.code == 1) {
            EXPECT_EQ(
                fixture::readFile(details).value_or(""),
                std::string(kFolderNotRemoved) + " \"" + app.substr(0, app.size() - 1) + "\"\r\n");
        } else if (c.code == 0) {
            EXPECT_FALSE(fixture::fileExists(details)) << "nothing to list: no list";
        } else {
            EXPECT_EQ(fixture::readFile(details).value_or(""), "keep me") << "left as it was";
        }
        DeleteFileA(details.c_str());
        DeleteFileA(victim.c_str());
        // The copy, its folder and the moved-aside program wait in the temporary folder for the
        // restart.
        std::size_t scheduled = 0;
        for (const std::string& path : pendingDeletions()) {
            if (path.compare(0, temp.path().size(), temp.path()) != 0) continue;
            ++scheduled;
            forgetPendingRename(path);
            if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
        }
        EXPECT_EQ(scheduled, c.writeLog ? 3u : 2u);
        DeleteFileA(shared.c_str());
        DeleteFileA((app + "notes.txt").c_str());
    }
}

TEST_F(RelaunchTest, FailedStartOfTheCopyIsReported) {
    const std::string program =
        copyBuildFile("uninstall/uninstall.exe", app_.substr(0, app_.size() - 1), "uninstall.exe");
    // No temporary file can be made in a folder that does not exist, so there is no copy to start.
    const std::string missing = root_.path() + "\\no such temp";
    // Windows looks at TMP before TEMP when choosing the temporary folder, so both are redirected.
    ui::Process first =
        ui::Process::start("\"" + program + "\"", app_, {{"TMP", missing}, {"TEMP", missing}});
    std::optional<ui::MessageBoxInfo> box = ui::waitForMessageBox(first.id());
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(first.id());
    EXPECT_EQ(box->text, "Cannot create child process");
    ui::saveScreenshot(box->window, "uninstall-cannot-create-child");
    EXPECT_EQ(box->caption, "Error");
    ASSERT_TRUE(ui::dismissMessageBox(box->window, IDOK));
    const std::optional<DWORD> code = first.waitForExit();
    ASSERT_TRUE(code.has_value());
    // A successful handover ends the first start with -1 as well, so the code alone does not show
    // the failure; the message box does.
    EXPECT_EQ(*code, static_cast<DWORD>(-1));
}

}  // namespace
