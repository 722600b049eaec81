// The install pass: sections in their fixed order, one progress step per record, the product's
// registration, AfterInstall, and the completion command.
#include "install/InstallPass.h"

#include "common/FileException.h"
#include "common/WorkerProgress.h"
#include "install/ErrorLog.h"
#include "install/FileRecordHandler.h"
#include "install/FileTypeRecordHandler.h"
#include "install/FolderRecordHandler.h"
#include "install/ProgramListEntry.h"
#include "install/RegistryRecordHandler.h"
#include "install/ShortcutRecordHandler.h"
#include "install/UninstallRegistration.h"
#include "install/log/InstallLog.h"
#include "setup/config/SetupConfig.h"

#include <memory>
#include <utility>

namespace {

// The record sections the pass walks, in the order the bar counts them.
const char* const kRecordSections[] = {
    "APPLICATION_FOLDERS", "SHARED_FOLDERS", "SYSTEM_FOLDERS",
    "APPLICATION_FILES",   "SHARED_FILES",   "SYSTEM_FILES",
    "REGISTRY_ENTRIES",    "FILE_TYPES",     "SHORTCUTS",
};

// Every record costs this much, also in imitation, so the bar can be watched; a run nobody
// watches is not paced.
const DWORD kRecordPauseMs = 50;

}  // namespace

InstallPass::InstallPass(WorkerProgress& progress, SetupConfig& configuration,
                         std::string installerVersion)
    : progress_(progress),
      configuration_(configuration),
      installerVersion_(std::move(installerVersion)) {}

InstallPass::~InstallPass() = default;

void InstallPass::run() {
    try {
        pass();
    } catch (...) {
        // What was done stays done, and is logged; the page reports what ended the pass.
        passFailure_ = std::current_exception();
    }
    errors_ = nullptr;
    progress_.done();
}

void InstallPass::pass() {
    totalRecords_ = 0;
    for (const char* section : kRecordSections)
        totalRecords_ += configuration_.sectionLineCount(section);
    progress_.setRange(static_cast<long>(totalRecords_));
    progress_.setStatus("");

    imitation_ = configuration_.getBool("Imitation");
    log_ = &configuration_.openInstallLog(imitation_);

    bool archiveFailed = false;
    {
        ErrorLog errorLog(configuration_.appDir(), *log_);
        try {
            processRecords(errorLog, archiveFailed);
        } catch (...) {
            // The handlers are gone by now; the texts collected so far are still written.
            try {
                errorLog.write();
            } catch (...) {
            }
            throw;
        }
        errorLog.write();
    }
    if (archiveFailed) {
        // Nothing was installed: an earlier installation's setup.log must stay as it is.
        log_ = nullptr;
        configuration_.discardInstallLog();
    }
}

void InstallPass::processRecords(ErrorLog& errorLog, bool& archiveFailed) {
    const FieldExpander expand = [this](std::string& field) { configuration_.expand(field); };
    std::unique_ptr<FileRecordHandler> files;
    try {
        files =
            std::make_unique<FileRecordHandler>(*log_, &progress_, expand, "setup.zip", &errorLog);
    } catch (const FileException&) {
        archiveFailure_ = std::current_exception();
        archiveFailed = true;
        return;
    }
    FolderRecordHandler folders(*log_, expand, &errorLog);
    errors_ = &errorLog;
    // The log's own temporary, if an ended run left one, lies in the application folder.
    if (!imitation_) {
        files->removeLeftoverTemporaries(configuration_.appDir());
        files->stageIn(configuration_.appDir());
    }

    log_->setCategory(LogCategory::Application);
    processSection(folders, "APPLICATION_FOLDERS");
    processSection(*files, "APPLICATION_FILES");
    log_->setCategory(LogCategory::Shared);
    processSection(folders, "SHARED_FOLDERS");
    processSection(*files, "SHARED_FILES");
    log_->setCategory(LogCategory::System);
    processSection(folders, "SYSTEM_FOLDERS");
    processSection(*files, "SYSTEM_FILES");
    files->endStaging();
    restartNeeded_ = files->restartNeeded();

    progress_.setStatus(configuration_.getOr("ProcessStatusRegistry", "Create registry keys"));
    RegistryRecordHandler registry(configuration_, *log_, errorLog);
    processSection(registry, "REGISTRY_ENTRIES");
    {
        FileTypeRecordHandler fileTypes(registry);
        processSection(fileTypes, "FILE_TYPES");
    }
    {
        ShortcutRecordHandler shortcuts(
            *log_, errorLog, &progress_, expand,
            configuration_.getOr("ProcessStatusShortcuts", "Create shortcuts"));
        processSection(shortcuts, "SHORTCUTS");
    }

    // Also after a stop: what was placed must be removable.
    if (!imitation_) registerForRemoval(registry);

    progress_.setStatus("");
    if (!stopRequested()) configuration_.runAfterInstall();
    // Leaving this scope destroys the registry handler first and closes the archive last.
}

void InstallPass::registerForRemoval(RegistryRecordHandler& registry) {
    registry.setMode(RegistryRecordHandler::Mode::Registration);
    if (configuration_.getBool("EnableUninstaller")) {
        for (const RegistryRecord& record : uninstallRegistrationRecords(
                 configuration_.productName(), configuration_.get("AddRemoveProgramsDescription"),
                 configuration_.appDir())) {
            carryOut(registry, record);
        }
        const ProgramListDetails details = gatherProgramListDetails(configuration_, *log_);
        for (const RegistryRecord& record : programListDetailRecords(
                 configuration_.productName(), configuration_.appDir(), details))
            carryOut(registry, record);
    }
    registry.writeUserData(configuration_, installerVersion_);
    registry.setMode(RegistryRecordHandler::Mode::Normal);
}

void InstallPass::processSection(RecordHandler& handler, const char* section) {
    // The count is read again for every record, as the section stands now.
    bool carriedOut = false;
    for (std::size_t i = 0; i < configuration_.sectionLineCount(section); ++i) {
        if (stopRequested()) return;
        std::string record;
        if (!imitation_ && configuration_.sectionLine(section, i, record)) {
            carryOut(handler, record);
            carriedOut = true;
        }
        if (paced_) thread::Sleep(kRecordPauseMs);
        progress_.advance();
    }
    if (carriedOut) saveProgress();
}

template <typename Handler, typename Record>
void InstallPass::carryOut(Handler& handler, const Record& record) {
    // Every handler names a record it could not carry out in the error log.
    const std::size_t errorsBefore = errors_ ? errors_->texts().size() : 0;
    handler.process(record);
    if (errors_ && errors_->texts().size() > errorsBefore) ++recordsNotCarriedOut_;
}

void InstallPass::saveProgress() {
    // The log on disk lists at least what the completed sections placed, so that the
    // uninstaller can remove a partial installation if this run is ended before its end. Only
    // the final write, after the pass, reports a failure; this one is best effort and never
    // cuts off the log already there (it replaces it whole or not at all).
    try {
        log_->write();
    } catch (...) {
    }
}
