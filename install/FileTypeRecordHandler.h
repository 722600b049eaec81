// FILE_TYPES records: carried out by the registry handler, so their keys go to the same log.
#pragma once

#include "install/RecordHandler.h"

class RegistryRecordHandler;

class FileTypeRecordHandler : public RecordHandler {
public:
    // registry is borrowed and must outlive this handler.
    explicit FileTypeRecordHandler(RegistryRecordHandler& registry) : registry_(registry) {}

    void process(const std::string& record) override;

private:
    RegistryRecordHandler& registry_;
};
