// SHORTCUTS records: shell links (.lnk) and Internet shortcuts (.url) written through the
// shell's COM objects, each recorded in the installation log with the folders made for it.
#pragma once

#include "common/WinHandles.h"
#include "install/RecordHandler.h"

#include <windows.h>

#include <string>

class InstallLog;
class ErrorLog;
class ShortcutFieldReader;
class WorkerProgress;

// Lives on the install pass's worker thread: it initialises COM for that thread, and every COM
// object it makes is created and released there.
class ShortcutRecordHandler : public RecordHandler {
public:
    // Sets the status line to status ("Create shortcuts" unless the language file has its own)
    // and initialises COM (whatever the result). The log, the error log and progress are
    // borrowed; progress may be null. expand replaces the %NAME% references of each field
    // (none when it is empty).
    ShortcutRecordHandler(InstallLog& log, ErrorLog& errorLog, WorkerProgress* progress,
                          FieldExpander expand, const std::string& status = "Create shortcuts");
    // Empties the status line; COM is uninitialised after it.
    ~ShortcutRecordHandler() override;

    void process(const std::string& record) override;

    // Makes the folder with every missing level, recording each created level as a folder under
    // the log's current category. True when the folder exists afterwards (or is empty or a root).
    bool makeFolder(const std::string& folder);

private:
    void writeShellLink(const std::string& path, ShortcutFieldReader& fields);
    void writeInternetShortcut(const std::string& path, ShortcutFieldReader& fields);
    void save(IUnknown* object, const std::string& path, bool reportMissingInterface);
    std::string nextField(ShortcutFieldReader& fields) const;
    void expand(std::string& field) const;
    void setStatus(const std::string& text) const;

    InstallLog& log_;
    ErrorLog& errorLog_;
    WorkerProgress* progress_;
    FieldExpander expand_;
    win::ComInit com_;
};
