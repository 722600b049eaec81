// File records: extracts a member of setup.zip to its destination under the record's replace
// rule, then records, counts and registers it as its flags say.
#pragma once

#include "install/FileCopier.h"
#include "install/FileRecord.h"
#include "install/LeftoverTemporaries.h"
#include "install/RecordHandler.h"
#include "install/SetupArchive.h"

#include <string>

class InstallLog;
class WorkerProgress;

class FileRecordHandler : public RecordHandler {
public:
    // Opens the archive (FileException(archiveName, FileNotFound) when it cannot be). log and
    // progress are borrowed; progress (may be null) hears each record's destination as its status
    // line.
    FileRecordHandler(InstallLog& log, WorkerProgress* progress, FieldExpander expand,
                      const std::string& archiveName = "setup.zip");

    // Fields: (unused), member, destination, flags, replace rule. A record with fewer than three
    // fields, or one that cannot be carried out, is skipped and listed (reportFailuresTo).
    void process(const std::string& record) override;

    bool restartNeeded() const { return copier_.restartNeeded(); }
    // Removes what an ended earlier run left in folder (LeftoverTemporaries), unless done for
    // it already; every destination folder gets this before its first extraction.
    void removeLeftoverTemporaries(const std::string& folder) { leftovers_.removeFrom(folder); }
    SetupArchive& archive() { return archive_; }

private:
    bool extractDirect(const std::string& member, const std::string& destination);
    bool compareAndReplace(ReplaceRule rule, const std::string& member,
                           const std::string& destination);

    InstallLog& log_;
    WorkerProgress* progress_;
    FieldExpander expand_;
    SetupArchive archive_;
    FileCopier copier_;
    LeftoverTemporaries leftovers_;
    unsigned long lastFailure_ = 0;  // the system's error of the last failed placement, or 0
};
