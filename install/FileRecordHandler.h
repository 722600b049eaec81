// File records: extracts a member of setup.zip to its destination under the record's replace
// rule, then records, counts and registers it as its flags say.
#pragma once

#include "install/FileCopier.h"
#include "install/FileRecord.h"
#include "install/LeftoverTemporaries.h"
#include "install/RecordHandler.h"
#include "install/SetupArchive.h"
#include "install/StagingFolder.h"

#include <memory>
#include <string>

class ErrorLog;
class InstallLog;
class WorkerProgress;

class FileRecordHandler : public RecordHandler {
public:
    // Opens the archive (FileException(archiveName, FileNotFound) when it cannot be). log,
    // progress and errors are borrowed; progress (may be null) hears each record's destination
    // as its status line; errors (may be null) receives a text for each record that cannot be
    // carried out.
    FileRecordHandler(InstallLog& log, WorkerProgress* progress, FieldExpander expand,
                      const std::string& archiveName = "setup.zip", ErrorLog* errors = nullptr);

    // Fields: (unused), member, destination, flags, replace rule. Fewer than three fields: the
    // record is ignored. A record that cannot be carried out is skipped (nothing recorded,
    // counted or registered) and named in the error log. A destination in use is replaced at
    // the next restart, under rule 0 as under rules 1 to 6.
    void process(const std::string& record) override;

    bool restartNeeded() const { return copier_.restartNeeded(); }
    // Removes what an ended earlier run left in folder (LeftoverTemporaries), unless done for
    // it already; every destination folder gets this before its first extraction.
    void removeLeftoverTemporaries(const std::string& folder) { leftovers_.removeFrom(folder); }
    SetupArchive& archive() { return archive_; }

    // From now on, the temporaries of extracted files are made in a staging folder in
    // applicationFolder (StagingFolder.h), once what an ended run left there is removed.
    void stageIn(const std::string& applicationFolder);
    // Removes the staging folder; the temporaries go beside their destinations again.
    void endStaging();

private:
    bool extractDirect(const std::string& member, const std::string& destination);
    bool compareAndReplace(ReplaceRule rule, const std::string& member,
                           const std::string& destination);
    // The member extracted beside destination and put in its place by the copier, which falls
    // back to a replacement at the next restart when the destination is in use.
    bool replaceThroughCopier(const std::string& member, const std::string& destination);
    void reportFailure(const std::string& prefix, const std::string& text);

    InstallLog& log_;
    WorkerProgress* progress_;
    ErrorLog* errors_;
    FieldExpander expand_;
    SetupArchive archive_;
    FileCopier copier_;
    LeftoverTemporaries leftovers_;
    std::unique_ptr<StagingFolder> staging_;
};
