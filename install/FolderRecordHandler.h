// Folder records: creates the folder and every missing level above it, recording each.
#pragma once

#include "install/RecordHandler.h"

class InstallLog;

class FolderRecordHandler : public RecordHandler {
public:
    // log and expand are borrowed for the handler's lifetime.
    FolderRecordHandler(InstallLog& log, FieldExpander expand);

    // Field 1 is the folder; further fields are ignored. Every level this record created goes
    // to the log as a folder under the current category; a record that creates nothing is
    // skipped silently.
    void process(const std::string& record) override;

private:
    InstallLog& log_;
    FieldExpander expand_;
};
