// What the uninstaller's tests share: setup.log fixtures written by hand, starting the
// relaunched copy on an application folder, and the restart-time deletions it schedules.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/uidriver/TestFiles.h"
#include "tools/uidriver/UiDriver.h"

namespace untest {

// The window texts every fixture log carries, by their numbers in [COMMON].
extern const char kMainTitle[];         // 1001
extern const char kConfirmTitle[];      // 1101
extern const char kRemovalTitle[];      // 1201
extern const char kLeftSomething[];     // 1203
extern const char kAllRemoved[];        // 1204
extern const char kDetailsTitle[];      // 1400
extern const char kDetailsClose[];      // 1401
extern const char kFolderNotRemoved[];  // 1402
extern const char kFileNotDeleted[];    // 1403
extern const char kSharedTitle[];       // the shared-file prompt's template title

// The sections of a setup.log, each in file order (newest first, as the installer writes).
struct LogFixture {
    std::string productName = "Fairway Test";
    std::vector<std::string> commonExtra;  // appended to [COMMON] after the standard texts
    std::vector<std::string> sharedFiles, systemFiles, appFiles, appFolders, appDirs, regEntries,
        regDlls;
    std::string beforeUninstall;  // empty: no [RUNAPPS] line
    // 1102, 1202 and 1302 as the language file gives them.
    std::string confirmQuestion =
        "Are you sure you want to completely remove '%1' and all of its components?";
    std::string removalIntro = "Uninstaller will remove the software '%1' from your computer.";
    std::string sharedQuestion = "Shared file %1 in %2 is no longer used. Remove it?";

    // The file as the installer writes it: CR LF after every line.
    std::string text() const;
    // Writes <folder>\setup.log.
    void write(const std::string& folder) const;
};

// The relaunched copy as the first start would have started it: a copy of uninstall.exe in a
// temporary folder of its own, started with the four fields for applicationFolder. The first
// start's handle field is 0 (no process to wait for). Cleans up the copy and its scheduled
// deletion when it goes away.
class CopyRun {
public:
    // applicationFolder ends with a backslash.
    explicit CopyRun(const std::string& applicationFolder);
    ~CopyRun();

    ui::Process& process() { return process_; }
    const std::string& copyPath() const { return copyPath_; }

private:
    fixture::TempDir copyFolder_;
    std::string copyPath_;
    ui::Process process_;
};

// The build's uninstall.exe.
std::string uninstallProgram();
// A copy of a build output into folder (created when missing); returns the copy's path.
std::string copyBuildFile(const std::string& relative, const std::string& folder,
                          const std::string& name);

// The files scheduled for deletion at the next restart (the sources of the pending renames
// with an empty destination), without the "\??\" prefix.
std::vector<std::string> pendingDeletions();
// Removes path's pending renames again (case-insensitive match), leaving the others.
void forgetPendingRename(const std::string& path);

// Waits for the confirmation dialog of the process and presses "&Yes"; the removal dialog.
HWND confirmAndWaitForRemoval(const ui::Process& process, const std::string& screenshot = "");
// Waits until the removal dialog has enabled "OK" (the walk has ended).
bool waitForRemovalEnd(HWND removal, ui::Ms timeout = ui::Ms(30000));
// Clicks "OK" on the ended removal dialog and returns the copy's exit code (0xFFFF, with a
// failure, when it does not end).
DWORD finishRemoval(CopyRun& run, HWND removal);

// The shared-file counts key; made for the test when missing and removed again afterwards.
class SharedDllsKey {
public:
    SharedDllsKey();
    ~SharedDllsKey();
    static const char kPath[];
    void setCount(const std::string& path, DWORD count);
    // Removes path's value afterwards too (a count the program under test makes).
    void forgetLater(const std::string& path) { values_.push_back(path); }
    // The count, or -1 when the path has no value.
    long count(const std::string& path) const;

private:
    bool created_ = false;
    std::vector<std::string> values_;
};

// A file kept open without sharing, as a running program holds its files.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
    ~HeldFile();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace untest
