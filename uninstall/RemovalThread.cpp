// The removal walk, in the order the installation log's sections must be undone: shared and
// system files, application files, then the folders that held them (newest first, so children
// go before parents), and registry keys last.
#include "uninstall/RemovalThread.h"

#include <commctrl.h>

#include "common/RestartFileOps.h"
#include "common/SharedDllCounter.h"
#include "install/LogReader.h"
#include "setup/RunEntry.h"
#include "uninstall/CommandLines.h"
#include "uninstall/RemovalActions.h"
#include "uninstall/SharedFilePrompt.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

constexpr DWORD kPause = 200;

const char* const kCountedSections[] = {"SHAREDFILES", "STDFILES", "APPFILES",
                                        "APPFOLDERS",  "APPDIR",   "REGENTRY"};

bool pathExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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

}  // namespace

RemovalThread::RemovalThread(HWND dialog, UninstallDocument& document, HWND progressBar)
    : dialog_(dialog), document_(document), progressBar_(progressBar) {}

void RemovalThread::run() {
    try {
        walk();
    } catch (...) {
        // The dialog must still learn that the walk is over, or it could never be closed.
        endedThroughError_.store(true);
    }
    ::PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(CMD_UN_FINISHED, 0), 0);
}

void RemovalThread::advance() { ::SendMessageA(progressBar_, PBM_DELTAPOS, 1, 0); }

void RemovalThread::stageDone(int command) {
    thread::Sleep(kPause);
    ::SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void RemovalThread::walk() {
    LogReader log;
    log.open(document_.applicationFolder(), "Setup.log");

    const LogReader& counted = document_.log();
    std::size_t total = 0;
    for (const char* section : kCountedSections) total += counted.count(section);
    ::SendMessageA(progressBar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));

    runBeforeUninstall(log);
    unregisterLibraries();

    forEachLine(log, "SHAREDFILES", [this](const std::string& path) { removeSharedFile(path); });
    stageDone(CMD_UN_SHARED_DONE);
    forEachLine(log, "STDFILES", [this](const std::string& path) { removeSharedFile(path); });
    stageDone(CMD_UN_SYSTEM_DONE);

    forEachLine(log, "APPFILES", [this](const std::string& path) {
        if (!deleteApplicationFile(path))
            document_.addFailure(document_.text(1403) + " \"" + path + "\"");
        advance();
    });
    stageDone(CMD_UN_APPFILES_DONE);

    auto removeFolder = [this](const std::string& path) {
        if (!removeEmptyFolder(path))
            document_.addFailure(document_.text(1402) + " \"" + path + "\"");
        advance();
    };
    forEachLine(log, "APPFOLDERS", removeFolder);
    stageDone(CMD_UN_PROGFOLDERS_DONE);
    forEachLine(log, "APPDIR", removeFolder);
    stageDone(CMD_UN_APPFOLDERS_DONE);

    forEachLine(log, "REGENTRY", [this](const std::string& line) {
        deleteKey(line);
        thread::Sleep(kPause);
        advance();
    });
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
    RunEntry(entry).run();
}

void RemovalThread::unregisterLibraries() {
    const win::Handle process = startProgram(
        nullptr, unregistrationCommandLine(programFilePath(), document_.applicationFolder()),
        false);
    if (!process) {
        if (!silentRun()) ::MessageBoxA(nullptr, "Cannot unregister DLL", "Error", MB_OK);
        return;
    }
    ::WaitForSingleObject(process.get(), INFINITE);
}

void RemovalThread::removeSharedFile(const std::string& path) {
    const long count = SharedDllCounter::decrement(path);
    if (count < 0) {
        deleteNowOrAtRestart(path);
    } else if (count == 0 && pathExists(path)) {
        if (!answerForAll_) askAboutSharedFile(path);
        if (removeShared_) {
            deleteNowOrAtRestart(path);
            SharedDllCounter::remove(path);
        }
    }
    advance();
}

void RemovalThread::askAboutSharedFile(const std::string& path) {
    if (silentRun()) {
        // Nobody to ask: keep them all, which cannot break another program.
        removeShared_ = false;
        answerForAll_ = true;
        return;
    }
    switch (askSharedFile(dialog_, document_, path)) {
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
