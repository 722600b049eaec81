// Restart-time file operations on the real system: WinInit.Ini entries, the replacement of a
// library another process holds, and a simulated restart that carries them all out.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "TestFiles.h"
#include "UiDriver.h"
#include "common/RestartFileOps.h"

namespace {

// The name may carry a subfolder, as "system32\\wineboot.exe" does, since it is simply appended to
// the Windows folder.
std::string windowsFile(const char* name) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\" + name;
}

// The file must exist already: GetShortPathNameA returns 0 for a path it can't find, and a length
// of MAX_PATH or more when the buffer is too small. Both cases give an empty string here.
std::string shortName(const std::string& path) {
    char buffer[MAX_PATH];
    DWORD n = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(buffer, n) : std::string();
}

// Compares a file with the bytes it should hold, reporting sizes rather than library images.
testing::AssertionResult holds(const std::string& path, const std::string& bytes) {
    std::optional<std::string> actual = fixture::readFile(path);
    if (!actual) return testing::AssertionFailure() << path << " is missing";
    if (*actual != bytes)
        return testing::AssertionFailure() << path << " holds other bytes (" << actual->size()
                                           << " instead of " << bytes.size() << ")";
    return testing::AssertionSuccess();
}

// WinInit.Ini and the copy the restart leaves of it belong to the system: put them back.
class WinInitTest : public testing::Test {
protected:
    // Both contents are read before the deletion, so an absent file is remembered as an empty
    // optional. Each test then starts without WinInit.Ini.
    void SetUp() override {
        savedIni_ = fixture::readFile(ini_);
        savedBak_ = fixture::readFile(bak_);
        DeleteFileA(ini_.c_str());
    }
    // GoogleTest calls this even when a fatal assertion ended the test body early, so the system's
    // files come back after a failure too.
    void TearDown() override {
        restore(ini_, savedIni_);
        restore(bak_, savedBak_);
    }
    // An empty optional means "no such file" and deletes it, while an empty string would write an
    // empty file. One test also uses this to lay down the starting content of each case.
    static void restore(const std::string& path, const std::optional<std::string>& content) {
        if (content)
            fixture::writeFile(path, *content);
        else
            DeleteFileA(path.c_str());
    }
    // A restart, as far as pending renames go; wineboot is Wine's start-up program.
    static void simulateRestart() {
        ui::Process boot = ui::Process::start(windowsFile("system32\\wineboot.exe") + " -r");
        // A fatal assertion leaves only this function, so a failed restart is reported and the
        // caller still runs its own checks.
        ASSERT_EQ(std::optional<DWORD>(0), boot.waitForExit(ui::Ms(60000)));
    }
    std::string ini_ = windowsFile("WinInit.Ini");
    std::string bak_ = windowsFile("wininit.bak");
    std::optional<std::string> savedIni_, savedBak_;
};

// Keeps libraries loaded in another process until released.
class LibraryHolder {
public:
    // Both events are created before the helper starts, so their names exist by the time it runs.
    // It gets the common base name first, then the library paths. The names hold only this
    // process's id, so two holders alive at once in one process would share their events.
    explicit LibraryHolder(const std::vector<std::string>& libraries) {
        std::string base = "PebrixCommonTest.holder." + std::to_string(GetCurrentProcessId());
        // Manual reset and not yet set: once signalled, each event stays so, however often it is
        // waited for.
        loaded_ = CreateEventA(nullptr, TRUE, FALSE, (base + ".loaded").c_str());
        quit_ = CreateEventA(nullptr, TRUE, FALSE, (base + ".quit").c_str());
        std::string command =
            ui::quoteArgument(ui::buildPath("tests/common/common_load_helper.exe")) + " " + base;
        // Paths such as "in use.dll" contain spaces and must stay one argument each.
        for (const std::string& library : libraries) command += " " + ui::quoteArgument(library);
        process_ = ui::Process::start(command);
    }
    // Releasing here lets the helper end even when a test stopped early. After an explicit
    // release() the event is already set, and setting it again changes nothing.
    ~LibraryHolder() {
        release();
        CloseHandle(loaded_);
        CloseHandle(quit_);
    }
    // Gives false if the helper hasn't reported its libraries loaded within ten seconds.
    bool waitLoaded() { return WaitForSingleObject(loaded_, 10000) == WAIT_OBJECT_0; }
    // Returns the helper's exit code, which the restart test requires to be 0 before it goes on.
    std::optional<DWORD> release() {
        SetEvent(quit_);
        return process_.waitForExit();
    }

private:
    HANDLE loaded_ = nullptr;
    HANDLE quit_ = nullptr;
    ui::Process process_;
};

}  // namespace

// Only "[Rename]" in exactly this letter case and followed by carriage return and line feed counts
// as the header. Otherwise a new section is appended at the end and the old one is left as it was.
TEST_F(WinInitTest, EntryLandsRightAfterTheExactHeader) {
    // Paths that do not exist are written as they are.
    const std::string d = "C:\\PEBRIX\\NEW.DLL", s = "C:\\PEBRIX\\NEW.TMP";
    // The entry names the destination first, the reverse of the parameter order of
    // addWinInitRename.
    const std::string entry = d + "=" + s + "\r\n";
    // An empty "before" stands for a missing file, and an empty destination asks for a deletion,
    // which is written with NUL on the left.
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string destination;
        std::string after;
    } cases[] = {
        {"no file", std::nullopt, d, "[Rename]\r\n" + entry},
        {"header with entries", "[Rename]\r\nA=B\r\n", d, "[Rename]\r\n" + entry + "A=B\r\n"},
        {"header after another section", "[x]\r\ny=1\r\n[Rename]\r\nA=B\r\n", d,
         "[x]\r\ny=1\r\n[Rename]\r\n" + entry + "A=B\r\n"},
        {"other letter case", "[rename]\r\nA=B\r\n", d, "[rename]\r\nA=B\r\n[Rename]\r\n" + entry},
        {"without carriage return", "[Rename]\nA=B\n", d, "[Rename]\nA=B\n[Rename]\r\n" + entry},
        {"deletion", "[Rename]\r\n", "", "[Rename]\r\nNUL=" + s + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs its own starting content, because the one before has left its entry in
        // the file.
        restore(ini_, c.before);
        EXPECT_TRUE(addWinInitRename(s, c.destination));
        EXPECT_EQ(std::optional<std::string>(c.after), fixture::readFile(ini_));
    }
}

TEST_F(WinInitTest, PathsThatExistAreWrittenByTheirShortNames) {
    fixture::TempDir dir("common wininit long");
    std::string source = dir.file("Long Source Name.txt");
    std::string destination = dir.file("Long Destination Name.txt");  // not there yet
    // Only the source is created. It therefore appears in the entry by its short name, while the
    // destination, which has none yet, keeps its long one.
    fixture::writeFile(source, "x");
    std::string shortSource = shortName(source);
    // A name that still had its spaces would make the comparison below say nothing about short
    // names.
    ASSERT_EQ(std::string::npos, shortSource.find(' ')) << shortSource;
    EXPECT_TRUE(addWinInitRename(source, destination));
    EXPECT_EQ(std::optional<std::string>("[Rename]\r\n" + destination + "=" + shortSource + "\r\n"),
              fixture::readFile(ini_));
}

TEST_F(WinInitTest, ASimulatedRestartCarriesEverythingOut) {
    fixture::TempDir dir("common restart");
    // These two libraries serve as old and new content, so comparing bytes shows whether a
    // replacement has taken place.
    const std::string plain = *fixture::readFile(ui::buildPath("tests/common/plain_lib.dll"));
    const std::string newer = *fixture::readFile(ui::buildPath("tests/common/versioned_b.dll"));

    // WinInit.Ini: a rename and a deletion, between long-named files.
    std::string renameSource = dir.file("Renamed Source.txt");
    std::string renameTarget = dir.file("Renamed Target.txt");
    std::string doomed = dir.file("Doomed File.txt");
    fixture::writeFile(renameSource, "moved");
    fixture::writeFile(doomed, "doomed");
    // Both calls add to the same WinInit.Ini, and an empty destination marks the second file for
    // deletion.
    ASSERT_TRUE(addWinInitRename(renameSource, renameTarget));
    ASSERT_TRUE(addWinInitRename(doomed, ""));

    // Libraries held by a running process: one with spare names x.001 and x.002 taken, one
    // without "dll" in its file name, inside a folder that has it.
    std::string held = dir.file("x.dll");
    std::string heldOcx = dir.file("dllfolder\\x.ocx");
    fixture::writeFile(held, plain);
    fixture::writeFile(heldOcx, plain);
    // With x.001 and x.002 occupied, x.003 is the next spare name, and the old library is expected
    // there.
    fixture::writeFile(dir.file("x.001"), "taken");
    fixture::writeFile(dir.file("x.002"), "taken");
    std::string source = dir.file("new.tmp");
    std::string sourceOcx = dir.file("new ocx.tmp");
    fixture::writeFile(source, newer);
    fixture::writeFile(sourceOcx, newer);
    // The uninstaller's deletions of files in use, and of its own copy.
    std::string heldDelete = dir.file("in use.dll");
    std::string ownCopy = dir.file("Del1A.tmp");
    fixture::writeFile(heldDelete, plain);
    fixture::writeFile(ownCopy, plain);
    // Declared after dir and so destroyed before it: the libraries are let go before the folder
    // object ends.
    LibraryHolder holder({held, heldOcx, heldDelete, ownCopy});
    ASSERT_TRUE(holder.waitLoaded());
    // Proves that the library really is held, since an ordinary copy over it must fail. Without
    // this the replacements below could pass on files nobody uses.
    ASSERT_FALSE(CopyFileA(source.c_str(), held.c_str(), FALSE));
    // Reads the error left by the failed copy, so no other Windows call may be put between the two
    // lines.
    ASSERT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());

    // With "dll" in the file name the new library is in place at once: the old bytes move to
    // x.003, and the source is still there afterwards.
    EXPECT_TRUE(replaceInUseNT(source, held));
    EXPECT_TRUE(holds(dir.file("x.003"), plain));
    EXPECT_TRUE(holds(held, newer));
    EXPECT_TRUE(fixture::fileExists(source));

    // Here the file name lacks "dll", and the folder's name must not count. The old library stays
    // until the restart, and the snapshot shows that no spare file was made beside it.
    EXPECT_TRUE(replaceInUseNT(sourceOcx, heldOcx));
    EXPECT_TRUE(holds(heldOcx, plain));  // until restart
    EXPECT_EQ("x.ocx " + std::to_string(plain.size()) + "\n",
              fixture::folderSnapshot(dir.file("dllfolder")));

    // True also covers a deletion that is only put off, as both files are still there afterwards.
    EXPECT_TRUE(deleteNowOrAtRestart(heldDelete));
    EXPECT_TRUE(moveAtRestart(ownCopy, ""));
    EXPECT_TRUE(fixture::fileExists(heldDelete));
    EXPECT_TRUE(fixture::fileExists(ownCopy));

    // The helper must end before the restart is simulated, because files still loaded could not be
    // replaced or deleted.
    ASSERT_EQ(std::optional<DWORD>(0), holder.release());
    simulateRestart();

    EXPECT_TRUE(holds(renameTarget, "moved"));
    EXPECT_FALSE(fixture::fileExists(renameSource));
    EXPECT_FALSE(fixture::fileExists(doomed));
    // The old library that was moved aside goes at the restart too, so no spare file is left
    // behind.
    EXPECT_FALSE(fixture::fileExists(dir.file("x.003")));
    EXPECT_TRUE(holds(held, newer));
    EXPECT_TRUE(holds(heldOcx, newer));
    EXPECT_FALSE(fixture::fileExists(sourceOcx));
    EXPECT_FALSE(fixture::fileExists(heldDelete));
    EXPECT_FALSE(fixture::fileExists(ownCopy));
    // The processed WinInit.Ini is gone, so its entries can't be carried out a second time.
    EXPECT_FALSE(fixture::fileExists(ini_));
}

TEST(DeleteNowOrAtRestart, DeletesAFileThatIsNotInUse) {
    fixture::TempDir dir("common delete");
    std::string file = dir.file("free.txt");
    fixture::writeFile(file, "x");
    // The same function was given a loaded library above; with a free file the deletion is done at
    // once and needs no restart.
    EXPECT_TRUE(deleteNowOrAtRestart(file));
    EXPECT_FALSE(fixture::fileExists(file));
}
