// RecordHandler::failed: a record not carried out, into error.log and the run log.
#include "install/RecordHandler.h"

#include "common/ErrorText.h"
#include "install/ErrorLog.h"

void RecordHandler::failed(const std::string& what, std::uint32_t systemCode) {
    if (!errorLog_) return;
    errorLog_->addWithDetail(what, systemCode != 0 ? systemErrorText(systemCode) : std::string());
}
