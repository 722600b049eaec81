// Carrying out folder records.
#include "install/FolderRecordHandler.h"

#include "common/ErrorText.h"
#include "common/FileSystem.h"
#include "install/ErrorLog.h"
#include "install/FolderChain.h"
#include "install/RecordTokenizer.h"
#include "install/log/InstallLog.h"

#include <utility>

FolderRecordHandler::FolderRecordHandler(InstallLog& log, FieldExpander expand, ErrorLog* errors)
    : log_(log), expand_(std::move(expand)), errors_(errors) {}

void FolderRecordHandler::process(const std::string& record) {
    RecordTokenizer fields(record);
    std::string folder = fields.next();
    if (expand_) expand_(folder);
    // Only levels that did not exist are recorded, so removal never takes a folder it found.
    const FolderCreation creation = createFolderLevels(folder, NetworkRoot::ServerAndShare);
    for (const std::string& level : creation.createdLevels) log_.add(LogKind::Folder, level);
    if (errors_ && !folder.empty() && !win::folderExists(withoutTrailingBackslash(folder))) {
        errors_->addWithDetail("can't make dir:" + folder,
                               creation.lastError != 0 ? systemErrorText(creation.lastError) : "");
    }
}
