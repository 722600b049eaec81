// FILE_TYPES records.
#include "install/FileTypeRecordHandler.h"

#include "install/RegistryRecordHandler.h"

// Hands the record on whole; no field is split or expanded here.
void FileTypeRecordHandler::process(const std::string& record) {
    registry_.processFileType(record);
}
