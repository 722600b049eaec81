// Folder records: creates the folder and every missing level above it, recording each.
#pragma once

#include "install/RecordHandler.h"

class InstallLog;

class FolderRecordHandler : public RecordHandler {
public:
    // log and expand are borrowed for the handler's lifetime.
    FolderRecordHandler(InstallLog& log, FieldExpander expand);

    // Field 1 is the folder; further fields are ignored. Every level this record created goes
    // to the log as a folder under the current category. A folder that already exists is no
    // failure; one that cannot be created is listed (reportFailuresTo).
    void process(const std::string& record) override;

private:
    InstallLog& log_;
    FieldExpander expand_;
};
