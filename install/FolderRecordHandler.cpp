// Carrying out folder records.
#include "install/FolderRecordHandler.h"

#include <windows.h>

#include "install/FolderChain.h"
#include "install/RecordTokenizer.h"
#include "install/log/InstallLog.h"

#include <utility>

FolderRecordHandler::FolderRecordHandler(InstallLog& log, FieldExpander expand)
    : log_(log), expand_(std::move(expand)) {}

void FolderRecordHandler::process(const std::string& record) {
    RecordTokenizer fields(record);
    std::string folder = fields.next();
    if (expand_) expand_(folder);
    // Only levels that did not exist are recorded, so removal never takes a folder it found.
    const FolderCreation creation = createFolderLevels(folder, NetworkRoot::ServerAndShare);
    for (const std::string& level : creation.createdLevels) log_.add(LogKind::Folder, level);
    if (!creation.created && creation.lastError != ERROR_ALREADY_EXISTS)
        failed("Cannot create folder: " + folder, creation.lastError);
}
