// The install pass: the worker thread that carries out Setup.ini's record sections, registers the
// product for removal and tells the Install page when it has finished.
#pragma once

#include "common/Thread.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <string>

class SetupConfig;
class RecordHandler;
class ErrorLog;
class InstallLog;
class RegistryRecordHandler;
class WorkerProgress;

// Created suspended on the heap by the Install page and started once. It reports to progress:
// the range (one step per record of the nine sections), every record, the status lines, and
// exactly one done() when run() ends by any path.
//
// After done(), wait() returns at once; only then may the page delete the object (a Thread must
// outlive its thread).
class InstallPass : public thread::Thread {
public:
    // Everything is borrowed: the configuration and progress must outlive the pass.
    // installerVersion is recorded in the product's user-data key.
    InstallPass(WorkerProgress& progress, SetupConfig& configuration, std::string installerVersion);
    ~InstallPass() override;

    // Asks the pass to skip the records still to come. Checked between records; the pass then
    // skips AfterInstall too, but still registers the product and its user data (so what was
    // placed can be removed), writes error.log, and reports done(). Callable from any
    // thread, any number of times.
    void requestStop() { stopRequested_.store(true); }
    bool stopRequested() const { return stopRequested_.load(); }

    // Set when setup.zip could not be opened at the start of the pass: the FileException that
    // opening threw, for the page to show as the entry routine shows it. Nothing was placed or
    // registered then, and the installation log was discarded without writing, so an earlier
    // setup.log stays as it was. Null otherwise. Read it after done() has been reported.
    std::exception_ptr archiveFailure() const { return archiveFailure_; }

    // The exception that ended the pass before its end (after records may have been carried
    // out, which stay logged), for the page to report as the entry routine reports errors; null
    // when the pass ran to its end or stopped on request. Read it after done() has been
    // reported.
    std::exception_ptr passFailure() const { return passFailure_; }

    // The records that could not be carried out (each named in error.log). Read it after
    // done() has been reported.
    std::size_t recordsNotCarriedOut() const { return recordsNotCarriedOut_; }

    // True when a placed file could only be replaced at the next restart; the page hands it on
    // to the finishing step's restart question. Read it after done() has been reported.
    bool restartNeeded() const { return restartNeeded_; }

    // Every record waits a moment, so that the bar can be watched (the default). Call before
    // start(); a run that nobody watches turns it off.
    void setPaced(bool paced) { paced_ = paced; }

    // The bar's range as the pass set it: the records of the nine sections.
    std::size_t totalRecords() const { return totalRecords_; }

protected:
    void run() override;

private:
    void pass();
    void processRecords(ErrorLog& errorLog, bool& archiveFailed);
    void registerForRemoval(RegistryRecordHandler& registry);
    void processSection(RecordHandler& handler, const char* section);
    // handler.process(record), counted when it adds to the error log.
    template <typename Handler, typename Record>
    void carryOut(Handler& handler, const Record& record);
    void saveProgress();

    WorkerProgress& progress_;
    SetupConfig& configuration_;
    std::string installerVersion_;
    bool imitation_ = false;
    InstallLog* log_ = nullptr;  // owned by the configuration
    std::size_t totalRecords_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::exception_ptr archiveFailure_;
    std::exception_ptr passFailure_;
    ErrorLog* errors_ = nullptr;  // the pass's error log while its records are carried out
    std::size_t recordsNotCarriedOut_ = 0;
    bool restartNeeded_ = false;
    bool paced_ = true;
};
