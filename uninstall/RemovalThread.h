// The removal worker: walks setup.log section by section, removes what the installation made,
// asks before removing shared files, and reports each stage to the removal dialog.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/Thread.h"

class LogReader;
class WorkerProgress;

namespace uninstall {

class UninstallDocument;

// Created suspended by the removal dialog and started once. Reports to progress: the range (the
// lines of the counted sections), every line, each stage's end (CMD_UN_SHARED_DONE to
// CMD_UN_REGISTRY_DONE), and done() on every way out of the walk, an exception included; after
// that the thread only returns, so the dialog may wait for it and delete it.
class RemovalThread : public thread::Thread {
public:
    // progress and document are borrowed and must outlive the thread. promptOwner owns the
    // shared-file question; it is null in a silent removal, which shows no window.
    RemovalThread(WorkerProgress& progress, HWND promptOwner, UninstallDocument& document);

    // True when the walk ended through an exception. Read after done() has been reported.
    bool endedThroughError() const { return endedThroughError_.load(); }

protected:
    void run() override;

private:
    void walk();
    void runBeforeUninstall(const LogReader& log);
    // Starts the unregistration process with this command line and waits for it.
    void unregister(const std::string& commandLine);
    // Unregisters path first when the log lists it as a registered library.
    void unregisterBeforeDeleting(const LogReader& log, const std::string& path);
    void removeSharedFile(const LogReader& log, const std::string& path);
    void removeApplicationFile(const std::string& path);
    // Removes an empty folder. With report, a folder that stays is listed in the details (in a
    // silent removal as kept, when it holds nothing of the product's: see holdsOurs), and one
    // that holds only what goes at the next restart is deleted then too. true: gone now.
    bool removeFolder(const std::string& path, bool report);
    bool goesAtRestart(const std::string& path) const;
    // What the details add to an item that goes at the next restart.
    std::string atRestartNote() const;
    // True for the application folder and for a folder an application file left behind lies in.
    bool holdsOurs(const std::string& folder) const;
    // setup.log and the uninstaller's own program: deleted only at the very end.
    bool isRemovedLast(const std::string& path) const;
    // Asks the user about one shared file and remembers the answer (and whether it is for all).
    void askAboutSharedFile(const std::string& path);
    void stageDone(unsigned command);

    WorkerProgress& progress_;
    HWND promptOwner_;
    UninstallDocument& document_;
    bool answerForAll_ = false;
    bool removeShared_ = false;
    std::vector<std::string> atRestart_;  // files and folders deleted at the next restart
    std::vector<std::string> filesLeft_;  // application files that could not be deleted
    std::atomic<bool> endedThroughError_{false};
};

}  // namespace uninstall
