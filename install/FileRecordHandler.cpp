// Carrying out file records: extraction, replace rules, counting and registration.
#include "install/FileRecordHandler.h"

#include "common/PathText.h"

#include "common/FileSystem.h"
#include "common/ErrorText.h"
#include "common/FileVersionInfo.h"
#include "common/ServerRegistration.h"
#include "common/SharedDllCounter.h"
#include "common/WorkerProgress.h"
#include "install/ErrorLog.h"
#include "install/FolderChain.h"
#include "install/TemporaryFile.h"
#include "install/log/InstallLog.h"
#include "install/log/TemporaryLeftovers.h"

#include <utility>

namespace {

unsigned long long combine(DWORD high, DWORD low) {
    return (static_cast<unsigned long long>(high) << 32) | low;
}

bool readVersion(const std::string& path, unsigned long long& version) {
    const FileVersionInfo info(path);
    if (!info.valid()) return false;
    version = combine(info.fixed().dwFileVersionMS, info.fixed().dwFileVersionLS);
    return true;
}

bool readLastWrite(const std::string& path, unsigned long long& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    time = combine(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    return true;
}

}  // namespace

FileRecordHandler::FileRecordHandler(InstallLog& log, WorkerProgress* progress,
                                     FieldExpander expand, const std::string& archiveName,
                                     ErrorLog* errors)
    : log_(log), progress_(progress), errors_(errors), expand_(std::move(expand)) {
    archive_.open(archiveName);
}

void FileRecordHandler::stageIn(const std::string& applicationFolder) {
    endStaging();
    removeStagingLeftovers(applicationFolder);
    staging_ = std::make_unique<StagingFolder>(applicationFolder);
    archive_.setStaging(staging_.get());
}

void FileRecordHandler::endStaging() {
    archive_.setStaging(nullptr);
    staging_.reset();
}

void FileRecordHandler::process(const std::string& text) {
    FileRecord record;
    if (!FileRecord::parse(text, record, expand_)) return;
    const std::string& destination = record.destination;
    const ReplaceRule rule = record.rule;

    const std::size_t slash = pathtext::lastSeparator(destination);
    const std::string folder =
        slash == std::string::npos ? std::string() : destination.substr(0, slash);

    if (progress_) progress_->setStatus(destination);

    // Only the deepest folder of the chain is recorded, and only when this record created it.
    const FolderCreation chain = createFolderLevels(folder, NetworkRoot::Server);
    if (chain.created) {
        log_.add(LogKind::Folder, withoutTrailingBackslash(folder));
    } else if (chain.lastError != ERROR_ALREADY_EXISTS) {
        reportFailure("can't make dir for file:", folder);
        return;
    }
    if (!folder.empty()) leftovers_.removeFrom(folder);

    // A file the earlier setup.log of this product lists (an installation over the same folder,
    // whose log is carried over) was counted then, and its removal takes one count away: it is
    // not counted again. Two records of this run for one file still count twice, as always.
    const bool logged = !record.has(FileRecord::NotLogged);
    const bool counts = record.has(FileRecord::CountShared) &&
                        !(logged && log_.carries(LogKind::File, destination));
    // Journaled before the file's entry can be: a run ended before the count is raised must not
    // leave a listed file whose removal lowers a count this product never raised.
    if (counts) log_.aboutToCount(destination);

    // Rule 0 extracts whether or not the destination exists, so it is not asked: asking about a
    // name that does not exist yet costs a search of the whole folder under Wine.
    bool placed;
    if (rule.always() || !win::pathExists(destination)) {
        // The file is put in place by one rename: journaled first, it is never there unlisted.
        // (A file that rules 1 to 6 may keep is the user's until replaced: listed only then.)
        if (logged) log_.aboutToMakeFile(destination, record.has(FileRecord::CountShared));
        placed = extractDirect(record.member, destination);
        // A destination in use cannot be renamed over; like rules 1 to 6, rule 0 then replaces
        // it at the next restart.
        if (!placed && rule.always() && win::pathExists(destination) &&
            archive_.locate(record.member))
            placed = replaceThroughCopier(record.member, destination);
    } else if (rule.compares())
        placed = compareAndReplace(rule, record.member, destination);
    else
        placed = true;  // the installed file stays; the record still counts as placed
    if (!placed) {
        if (!archive_.locate(record.member))
            reportFailure("file not in setup.zip:", record.member);
        else
            reportFailure("can't place file:", destination);
        return;
    }

    if (logged) log_.addFile(destination, record.has(FileRecord::CountShared));
    if (counts) {
        SharedDllCounter::increment(destination);
        log_.counted(destination);
    }
    if (record.has(FileRecord::RegisterLibrary) && registerServer(destination))
        log_.add(LogKind::RegisteredLibrary, destination);
}

bool FileRecordHandler::extractDirect(const std::string& member, const std::string& destination) {
    // A read-only destination is made writable by the archive, once the member's copy is whole.
    if (!archive_.locate(member)) return false;
    return archive_.extractCurrent(destination);
}

bool FileRecordHandler::replaceThroughCopier(const std::string& member,
                                             const std::string& destination) {
    const std::string temporary = makeTemporaryBeside(destination);
    if (temporary.empty()) return false;
    if (extractDirect(member, temporary)) {
        switch (copier_.replace(temporary, destination)) {
        case FileCopier::Outcome::Replaced: return true;
        case FileCopier::Outcome::AtRestart: return true;  // the temporary waits for the restart
        case FileCopier::Outcome::Failed: break;
        }
    }
    DeleteFileA(temporary.c_str());
    return false;
}

void FileRecordHandler::reportFailure(const std::string& prefix, const std::string& text) {
    // The failed call's error is still the thread's: the checks since then ask the archive's
    // index or succeed, and neither sets it.
    const DWORD code = GetLastError();
    if (errors_) errors_->addWithDetail(prefix + text, code != 0 ? systemErrorText(code) : "");
}

bool FileRecordHandler::compareAndReplace(ReplaceRule rule, const std::string& member,
                                          const std::string& destination) {
    // The archive copy goes beside the destination: a move scheduled for the restart must stay
    // on one volume, and it keeps its source until then.
    const std::string temporary = makeTemporaryBeside(destination);
    if (temporary.empty()) return false;
    if (!extractDirect(member, temporary)) {
        DeleteFileA(temporary.c_str());
        return false;
    }

    unsigned long long archiveVersion = 0, installedVersion = 0, archiveTime = 0, installedTime = 0;
    ReplaceRule::Evidence evidence{nullptr, nullptr, nullptr, nullptr};
    if (rule.comparesVersions()) {
        if (readVersion(temporary, archiveVersion)) evidence.archiveVersion = &archiveVersion;
        if (readVersion(destination, installedVersion))
            evidence.installedVersion = &installedVersion;
    }
    if (!rule.replaces(evidence) && rule.comparesTimes()) {
        if (readLastWrite(temporary, archiveTime)) evidence.archiveTime = &archiveTime;
        if (readLastWrite(destination, installedTime)) evidence.installedTime = &installedTime;
    }

    if (!rule.replaces(evidence)) {
        DeleteFileA(temporary.c_str());
        return true;  // the installed file stays; the record still counts as placed
    }
    // The complete temporary is renamed over the destination, never copied into it: a copy cut
    // short would leave neither the old file nor the new one. What cannot be replaced is not
    // placed.
    switch (copier_.replace(temporary, destination)) {
    case FileCopier::Outcome::Replaced: return true;
    case FileCopier::Outcome::AtRestart: return true;  // the temporary waits for the restart
    case FileCopier::Outcome::Failed: break;
    }
    DeleteFileA(temporary.c_str());
    return false;
}
