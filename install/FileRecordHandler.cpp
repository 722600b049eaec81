// Carrying out file records: extraction, replace rules, counting and registration.
#include "install/FileRecordHandler.h"

#include "common/FileVersionInfo.h"
#include "common/ServerRegistration.h"
#include "common/SharedDllCounter.h"
#include "install/FolderChain.h"
#include "install/RecordTokenizer.h"
#include "install/TemporaryFile.h"
#include "install/log/InstallLog.h"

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

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

FileRecordHandler::FileRecordHandler(InstallLog& log, HWND statusText, FieldExpander expand,
                                     const std::string& archiveName)
    : log_(log), statusText_(statusText), expand_(std::move(expand)) {
    archive_.open(archiveName);
}

void FileRecordHandler::process(const std::string& record) {
    if (RecordTokenizer::fieldCount(record) < 3) return;
    RecordTokenizer fields(record);
    fields.next();  // not used by the installer
    auto field = [&] {
        std::string text = fields.next();
        if (expand_) expand_(text);
        return text;
    };
    const std::string member = field();
    const std::string destination = field();
    const long flags = RecordTokenizer::toNumber(field());
    const long rule = RecordTokenizer::toNumber(field());

    const std::size_t slash = destination.find_last_of('\\');
    const std::string folder =
        slash == std::string::npos ? std::string() : destination.substr(0, slash);

    if (statusText_)
        SendMessageA(statusText_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(destination.c_str()));

    // Only the deepest folder of the chain is recorded, and only when this record created it.
    const FolderCreation chain = createFolderLevels(folder, NetworkRoot::Server);
    if (chain.created)
        log_.add(LogKind::Folder, withoutTrailingBackslash(folder));
    else if (chain.lastError != ERROR_ALREADY_EXISTS)
        return;
    if (!folder.empty()) leftovers_.removeFrom(folder);

    // Rule 0 extracts whether or not the destination exists, so it is not asked: asking about a
    // name that does not exist yet costs a search of the whole folder under Wine.
    bool placed;
    if (rule == 0 || !exists(destination))
        placed = extractDirect(member, destination);
    else if (rule >= 1 && rule <= 6)
        placed = compareAndReplace(rule, member, destination);
    else
        placed = true;  // the installed file stays; the record still counts as placed
    if (!placed) return;

    // A file the log lists already (an earlier run of this product over the same folder, whose
    // log is carried over) was counted then; its removal takes one count away, so it is not
    // counted again.
    const bool counted = !(flags & NotLogged) && log_.lists(LogKind::File, destination);
    if (!(flags & NotLogged)) log_.add(LogKind::File, destination);
    if ((flags & CountShared) && !counted) SharedDllCounter::increment(destination);
    if ((flags & RegisterLibrary) && registerServer(destination))
        log_.add(LogKind::RegisteredLibrary, destination);
}

bool FileRecordHandler::extractDirect(const std::string& member, const std::string& destination) {
    // A read-only destination is made writable by the archive, once the member's copy is whole.
    if (!archive_.locate(member)) return false;
    return archive_.extractCurrent(destination);
}

bool FileRecordHandler::compareAndReplace(long rule, const std::string& member,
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
    Evidence evidence{nullptr, nullptr, nullptr, nullptr};
    if (rule == 1 || rule == 2 || rule == 5 || rule == 6) {
        if (readVersion(temporary, archiveVersion)) evidence.archiveVersion = &archiveVersion;
        if (readVersion(destination, installedVersion))
            evidence.installedVersion = &installedVersion;
    }
    if (!ruleReplaces(rule, evidence) && rule >= 3 && rule <= 6) {
        if (readLastWrite(temporary, archiveTime)) evidence.archiveTime = &archiveTime;
        if (readLastWrite(destination, installedTime)) evidence.installedTime = &installedTime;
    }

    if (!ruleReplaces(rule, evidence)) {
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

bool FileRecordHandler::ruleReplaces(long rule, const Evidence& e) {
    // Newer wins: the archive copy replaces an older installed version (or an equal one under
    // rules 1 and 5).
    if ((rule == 1 || rule == 2 || rule == 5 || rule == 6) && e.archiveVersion &&
        e.installedVersion) {
        const bool equalWins = rule == 1 || rule == 5;
        if (equalWins ? *e.archiveVersion >= *e.installedVersion
                      : *e.archiveVersion > *e.installedVersion)
            return true;
    }
    if (rule >= 3 && rule <= 6 && e.archiveTime && e.installedTime) {
        const bool equalWins = rule == 3 || rule == 5;
        return equalWins ? *e.archiveTime >= *e.installedTime : *e.archiveTime > *e.installedTime;
    }
    return false;
}
