// SHORTCUTS records: shell links (.lnk) and Internet shortcuts (.url) written through the
// shell's COM objects, each recorded in the installation log with the folders made for it.
#pragma once

#include "common/WinHandles.h"
#include "install/RecordHandler.h"

#include <windows.h>

#include <string>

class SetupConfig;
class InstallLog;
class ErrorLog;
class ShortcutFieldReader;

// Lives on the install pass's worker thread: it initialises COM for that thread, and every COM
// object it makes is created and released there.
class ShortcutRecordHandler : public RecordHandler {
public:
    // Sets the status text to the language file's shortcut status ("Create shortcuts" when it
    // has none) and initialises COM (whatever the result).
    // Everything is borrowed; statusText may be null.
    ShortcutRecordHandler(const SetupConfig& configuration, InstallLog& log, ErrorLog& errorLog,
                          HWND statusText);
    // Empties the status text; COM is uninitialised after it.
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
    void setStatus(const std::string& text) const;

    const SetupConfig& configuration_;
    InstallLog& log_;
    ErrorLog& errorLog_;
    HWND statusText_;
    win::ComInit com_;
};
