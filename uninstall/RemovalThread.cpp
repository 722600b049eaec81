// The removal walk, in the order the installation log's sections must be undone: shared and
// system files, application files, then the folders that held them (newest first, so children
// go before parents), and registry keys. The log and the uninstaller's own program go after
// everything else, so that a removal ended part-way can be started again and finish.
#include "uninstall/RemovalThread.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "common/FileSystem.h"
#include "common/ProcessStart.h"
#include "common/RestartFileOps.h"
#include "common/RunEntry.h"
#include "common/SharedDllCounter.h"
#include "common/WorkerProgress.h"
#include "install/log/LogReader.h"
#include "install/log/TemporaryLeftovers.h"
#include "install/log/UninstallTexts.h"
#include "uninstall/BeforeUninstallEntry.h"
#include "uninstall/CommandLines.h"
#include "uninstall/PathComparison.h"
#include "uninstall/RegisteredLibraries.h"
#include "uninstall/RemovalActions.h"
#include "uninstall/SharedFilePrompt.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

// A fixed pause in milliseconds after each stage and each registry key: removal takes a blink
// on any machine, and without it the dialog would jump from empty to done; this way the user
// sees the stage marks come one by one and can follow what is being taken away.
constexpr DWORD kPause = 200;

const char* const kCountedSections[] = {"SHAREDFILES", "STDFILES", "APPFILES",
                                        "APPFOLDERS",  "APPDIR",   "REGENTRY"};

// True when file lies in folder or below it.
bool liesIn(const std::string& file, const std::string& folder) {
    const std::size_t length = holdingFolderLength(file, folder);
    return length != 0 && samePath(file.substr(0, length), folder);
}

// Calls step for every line of the section, reading its size again before each line.
template <typename Step>
void forEachLine(const LogReader& log, const char* section, Step step) {
    for (std::size_t i = 0; i < log.count(section); ++i) {
        std::string line;
        log.line(section, i, false, line);
        step(line);
    }
}

// The shared and system files of the log, for the application files' stage: a file listed there
// as well (an application file counted as shared) is decided by the shared-file rule alone, which
// keeps it while another program counts it. Looked up by the path with its letters folded, then
// compared as the removal compares paths.
class SharedListing {
public:
    explicit SharedListing(const LogReader& log) {
        for (const char* section : {"SHAREDFILES", "STDFILES"})
            forEachLine(log, section,
                        [this](const std::string& path) { paths_.emplace(key(path), path); });
    }
    bool lists(const std::string& path) const {
        if (paths_.empty()) return false;
        const auto range = paths_.equal_range(key(path));
        return std::any_of(range.first, range.second,
                           [&path](const auto& listed) { return samePath(listed.second, path); });
    }

private:
    static std::string key(const std::string& path) {
        std::string folded = comparablePath(path);
        if (!folded.empty()) ::CharLowerBuffA(&folded[0], static_cast<DWORD>(folded.size()));
        return folded;
    }
    std::unordered_multimap<std::string, std::string> paths_;
};

}  // namespace

RemovalThread::RemovalThread(WorkerProgress& progress, HWND promptOwner,
                             UninstallDocument& document)
    : progress_(progress), promptOwner_(promptOwner), document_(document) {}

void RemovalThread::run() {
    try {
        walk();
    } catch (...) {
        // The dialog must still learn that the walk is over, or it could never be closed.
        endedThroughError_.store(true);
    }
    progress_.done();
}

void RemovalThread::stageDone(unsigned command) {
    thread::Sleep(kPause);
    progress_.stageDone(command);
}

void RemovalThread::walk() {
    LogReader log;
    log.open(document_.applicationFolder(), "Setup.log");

    const LogReader& counted = document_.log();
    std::size_t total = 0;
    for (const char* section : kCountedSections) total += counted.count(section);
    progress_.setRange(static_cast<long>(total));

    runBeforeUninstall(log);
    // Libraries that go with the application files in any case; a shared or system library
    // is unregistered only once the shared-file rule below lets it go.
    unregister(unregistrationCommandLine(programFilePath(), document_.applicationFolder()));

    auto shared = [this, &log](const std::string& path) { removeSharedFile(log, path); };
    forEachLine(log, "SHAREDFILES", shared);
    stageDone(CMD_UN_SHARED_DONE);
    forEachLine(log, "STDFILES", shared);
    stageDone(CMD_UN_SYSTEM_DONE);

    std::vector<std::string> removedLast;
    const SharedListing sharedListing(log);
    forEachLine(log, "APPFILES", [this, &removedLast, &sharedListing](const std::string& path) {
        // One listed with the shared files too was kept or removed above, with its count.
        if (sharedListing.lists(path)) {
        } else if (isRemovedLast(path)) {
            removedLast.push_back(path);
        } else {
            removeApplicationFile(path);
        }
        progress_.advance();
    });
    stageDone(CMD_UN_APPFILES_DONE);

    auto removeFolderOrReport = [this](const std::string& path) { removeFolder(path, true); };
    forEachLine(log, "APPFOLDERS", [this, &removeFolderOrReport](const std::string& path) {
        removeFolderOrReport(path);
        progress_.advance();
    });
    stageDone(CMD_UN_PROGFOLDERS_DONE);
    // The application folder still holds the log and the uninstaller's program: a folder left
    // now is tried again once they are gone, and only reported if it stays then.
    std::vector<std::string> foldersLeft;
    // A setup that was ended part-way may have left its staging folder, which the log does not
    // list, in the application folder.
    removeStagingLeftovers(document_.applicationFolder());
    forEachLine(log, "APPDIR", [this, &foldersLeft](const std::string& path) {
        if (!removeFolder(path, false)) foldersLeft.push_back(path);
        progress_.advance();
    });
    stageDone(CMD_UN_APPFOLDERS_DONE);

    forEachLine(log, "REGENTRY", [this, &log](const std::string& line) {
        deleteKey(line, log);
        thread::Sleep(kPause);
        progress_.advance();
    });
    for (const std::string& path : removedLast) removeApplicationFile(path);
    for (const std::string& path : foldersLeft) removeFolderOrReport(path);
    stageDone(CMD_UN_REGISTRY_DONE);
}

void RemovalThread::runBeforeUninstall(const LogReader& log) {
    // Taken as written, like every other line of the walk: the installer stores the program line
    // unescaped, so expanding "\r" and "\t" would break paths such as "C:\tools\x.exe".
    static const std::string kKey = "BeforeUninstall=";
    std::string entry;
    for (std::size_t i = 0; i < log.count("RUNAPPS"); ++i) {
        std::string line;
        log.line("RUNAPPS", i, false, line);
        if (line.compare(0, kKey.size(), kKey) == 0) {
            entry = line.substr(kKey.size());
            break;
        }
    }
    if (entry.empty()) return;
    beforeUninstallEntry(entry, win::fileExists).run();
}

void RemovalThread::unregister(const std::string& commandLine) {
    const win::Handle process = startProcess(std::string(), commandLine);
    if (!process) {
        if (!silentRun()) ::MessageBoxA(nullptr, "Cannot unregister DLL", "Error", MB_OK);
        return;
    }
    ::WaitForSingleObject(process.get(), INFINITE);
}

void RemovalThread::unregisterBeforeDeleting(const LogReader& log, const std::string& path) {
    std::size_t index = 0;
    if (!win::pathExists(path) || !registeredLibraryIndex(log, path, index)) return;
    unregister(unregistrationCommandLine(programFilePath(), document_.applicationFolder(), index));
}

void RemovalThread::removeSharedFile(const LogReader& log, const std::string& path) {
    const long count = SharedDllCounter::decrement(path);
    if (count < 0) {
        // No count kept: the file goes without asking, so its registration goes with it.
        unregisterBeforeDeleting(log, path);
        deleteNowOrAtRestart(path);
    } else if (count == 0 && win::pathExists(path)) {
        if (!answerForAll_) askAboutSharedFile(path);
        if (removeShared_) {
            unregisterBeforeDeleting(log, path);
            deleteNowOrAtRestart(path);
            SharedDllCounter::remove(path);
        }
    } else if (count > 0 && silentRun() && win::pathExists(path)) {
        document_.addKept("Kept, still used by " + std::to_string(count) +
                          (count == 1 ? " other program" : " other programs") + ": \"" + path +
                          "\"");
    }
    progress_.advance();
}

void RemovalThread::removeApplicationFile(const std::string& path) {
    if (deleteApplicationFile(path)) return;
    const std::string item = document_.text(TXT_UN_FILE_NOT_DELETED) + " \"" + path + "\"";
    // A file in use (a running program, an open document) goes at the next restart, and its
    // folder with it (removeFolder): the log and this program are gone by then, so nothing else
    // could finish the job.
    filesLeft_.push_back(path);
    if (win::pathExists(path) && moveAtRestart(path, std::string())) {
        atRestart_.push_back(path);
        document_.addFailure(item + " " + atRestartNote());
        return;
    }
    document_.addFailure(item);
}

bool RemovalThread::removeFolder(const std::string& path, bool report) {
    if (removeEmptyFolder(path, &atRestart_)) return true;
    if (!report) return false;
    const std::string item = document_.text(TXT_UN_FOLDER_NOT_REMOVED) + " \"" + path + "\"";
    // Only a folder that holds nothing but what goes at the restart goes too; one that holds
    // the user's files stays. At the restart the system carries the deletions out in the order
    // they were asked for: the files inside first, then this folder, then its parents.
    bool onlyAtRestart = win::pathExists(path);
    for (const std::string& entry : folderEntries(path))
        onlyAtRestart = onlyAtRestart && goesAtRestart(entry);
    if (onlyAtRestart && moveAtRestart(path, std::string())) {
        atRestart_.push_back(path);
        document_.addFailure(item + " " + atRestartNote());
    } else if (silentRun() && !holdsOurs(path)) {
        document_.addKept("Kept, as it still holds what is not this product's alone: \"" + path +
                          "\"");
    } else {
        document_.addFailure(item);
    }
    return false;
}

bool RemovalThread::holdsOurs(const std::string& folder) const {
    // The application folder is the product's own: what stays in it (a user's file, say) is
    // reported. Another folder (a parent, a folder for shared files) that holds none of the
    // product's files left behind holds what is not the product's.
    return samePath(folder, document_.applicationFolder()) ||
           std::any_of(filesLeft_.begin(), filesLeft_.end(),
                       [&folder](const std::string& file) { return liesIn(file, folder); });
}

bool RemovalThread::goesAtRestart(const std::string& path) const {
    for (const std::string& scheduled : atRestart_)
        if (samePath(scheduled, path)) return true;
    return false;
}

std::string RemovalThread::atRestartNote() const {
    const std::string note = document_.fixedText(uninstall_texts::kAtRestart);
    return note.empty() ? "(deleted at the next restart)" : note;
}

bool RemovalThread::isRemovedLast(const std::string& path) const {
    return samePath(path, document_.applicationFolder() + "setup.log") ||
           samePath(path, installedProgramPath());
}

void RemovalThread::askAboutSharedFile(const std::string& path) {
    if (silentRun()) {
        // Nobody to ask: keep them all, which cannot break another program.
        removeShared_ = false;
        answerForAll_ = true;
        return;
    }
    switch (askSharedFile(promptOwner_, document_, path)) {
    case IDC_UN_YES: removeShared_ = true; break;
    case IDC_UN_YES_TO_ALL:
        removeShared_ = true;
        answerForAll_ = true;
        break;
    case IDC_UN_NO_TO_ALL:
        removeShared_ = false;
        answerForAll_ = true;
        break;
    default: removeShared_ = false; break;  // "No", or a prompt that could not be shown
    }
}

}  // namespace uninstall
