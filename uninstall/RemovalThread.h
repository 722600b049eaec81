// The removal worker: walks setup.log section by section, removes what the installation made,
// asks before removing shared files, and reports each stage to the removal dialog.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/DrawnProgress.h"
#include "common/Thread.h"

class LogReader;

namespace uninstall {

class UninstallDocument;

// Created suspended by the removal dialog and started once. Talks to the dialog only by sending
// the progress and stage messages and by posting CMD_UN_FINISHED, which it posts on every way
// out of the walk, an exception included; after that the thread only returns, so the dialog may
// wait for it and delete it.
class RemovalThread : public thread::Thread {
public:
    // dialog, document and progressBar are borrowed and must outlive the thread; dialog and
    // progressBar are null in a silent removal, which shows no window.
    RemovalThread(HWND dialog, UninstallDocument& document, HWND progressBar);

    // True when the walk ended through an exception. Read after CMD_UN_FINISHED has arrived.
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
    // A folder that stays: a failure when a file of ours that could not be deleted lies in it;
    // in a silent removal otherwise kept, as it holds only what is not the product's alone.
    void folderLeft(const std::string& path);
    // setup.log and the uninstaller's own program: deleted only at the very end.
    bool isRemovedLast(const std::string& path) const;
    // Asks the user about one shared file and remembers the answer (and whether it is for all).
    void askAboutSharedFile(const std::string& path);
    void advance();
    // Tells the bar the position counted so far, if it has not heard it yet.
    void showPosition();
    void stageDone(int command);

    HWND dialog_;
    UninstallDocument& document_;
    HWND progressBar_;
    DrawnProgress progress_{0, 0};  // set up when the walk has counted the lines
    bool answerForAll_ = false;
    bool removeShared_ = false;
    std::vector<std::string> filesLeft_;  // application files that could not be deleted
    std::atomic<bool> endedThroughError_{false};
};

}  // namespace uninstall
