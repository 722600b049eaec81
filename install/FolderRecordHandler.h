// Folder records: creates the folder and every missing level above it, recording each.
#pragma once

#include "install/RecordHandler.h"

class ErrorLog;
class InstallLog;

class FolderRecordHandler : public RecordHandler {
public:
    // log, expand and errors (may be null) are borrowed for the handler's lifetime.
    FolderRecordHandler(InstallLog& log, FieldExpander expand, ErrorLog* errors = nullptr);

    // Field 1 is the folder; further fields are ignored. Every level this record created goes
    // to the log as a folder under the current category. A folder that is not there afterwards
    // is named in the error log.
    void process(const std::string& record) override;

private:
    InstallLog& log_;
    FieldExpander expand_;
    ErrorLog* errors_;
};
