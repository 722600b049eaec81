// File records: extracts a member of setup.zip to its destination under the record's replace
// rule, then records, counts and registers it as its flags say.
#pragma once

#include "install/FileCopier.h"
#include "install/LeftoverTemporaries.h"
#include "install/RecordHandler.h"
#include "install/SetupArchive.h"

#include <windows.h>

#include <string>

class InstallLog;

class FileRecordHandler : public RecordHandler {
public:
    enum Flags {
        RegisterLibrary = 2,  // call DllRegisterServer after placing; list it in [REGDLLS]
        CountShared = 4,      // increment the destination's SharedDLLs count
        NotLogged = 8,        // leave the destination out of the log
    };

    // Opens the archive (FileException(archiveName, FileNotFound) when it cannot be). log and
    // expand are borrowed; statusText (may be null) is the Install page's status control.
    FileRecordHandler(InstallLog& log, HWND statusText, FieldExpander expand,
                      const std::string& archiveName = "setup.zip");

    // Fields: (unused), member, destination, flags, replace rule. Fewer than three fields: the
    // record is ignored. A record that cannot be carried out is skipped silently.
    void process(const std::string& record) override;

    bool restartNeeded() const { return copier_.restartNeeded(); }
    // Removes what an ended earlier run left in folder (LeftoverTemporaries), unless done for
    // it already; every destination folder gets this before its first extraction.
    void removeLeftoverTemporaries(const std::string& folder) { leftovers_.removeFrom(folder); }
    SetupArchive& archive() { return archive_; }

    // Whether the replace rule decides for the archive copy: versions first (rules 1, 2, 5, 6),
    // then last-write times (rules 3 to 6) when the versions did not decide. Null pointers stand
    // for a file without a version or an unreadable time.
    struct Evidence {
        const unsigned long long* archiveVersion;
        const unsigned long long* installedVersion;
        const unsigned long long* archiveTime;
        const unsigned long long* installedTime;
    };
    static bool ruleReplaces(long rule, const Evidence& evidence);

private:
    bool extractDirect(const std::string& member, const std::string& destination);
    bool compareAndReplace(long rule, const std::string& member, const std::string& destination);

    InstallLog& log_;
    HWND statusText_;
    FieldExpander expand_;
    SetupArchive archive_;
    FileCopier copier_;
    LeftoverTemporaries leftovers_;
};
