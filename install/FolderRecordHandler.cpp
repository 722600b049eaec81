// Carrying out folder records.
#include "install/FolderRecordHandler.h"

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
    for (const std::string& level :
         createFolderLevels(folder, NetworkRoot::ServerAndShare).createdLevels)
        log_.add(LogKind::Folder, level);
}
