// Collecting and writing error.log.
#include "install/ErrorLog.h"

#include "common/RunLog.h"
#include "install/log/InstallLog.h"
#include "install/log/LineFile.h"

// Collects messages in memory, echoing each to the run log at once, until write() puts them in
// error.log and enters that file in the install log. A detail goes to the run log only.
ErrorLog::ErrorLog(const std::string& appDir, InstallLog& log)
    : path_(appDir + "\\error.log"), log_(log) {}

void ErrorLog::add(const std::string& text) {
    texts_.push_back(text);
    runlog::write("Not carried out: " + text);
}

void ErrorLog::add(const std::string& prefix, const std::string& text) { add(prefix + text); }

void ErrorLog::addWithDetail(const std::string& text, const std::string& detail) {
    texts_.push_back(text);
    runlog::write("Not carried out: " + text + (detail.empty() ? "" : " - " + detail));
}

void ErrorLog::write() {
    // With nothing collected, error.log is neither opened nor entered in the install log.
    if (texts_.empty()) return;
    LineFile file(path_);
    for (const std::string& text : texts_) file.writeLine(text);
    file.close();
    texts_.clear();
    log_.setCategory(LogCategory::Application);
    log_.add(LogKind::File, path_);
}
