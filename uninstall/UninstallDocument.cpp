// Loading the uninstaller's document from setup.log.
#include "uninstall/UninstallDocument.h"

#include <windows.h>

#include "common/FileException.h"
#include "install/log/UninstallTexts.h"
#include "common/ModelException.h"
#include "uninstall/JournalRecovery.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

void UninstallDocument::open(const std::string& applicationFolder) {
    if (busy_) throw ModelException(ModelException::Busy);
    busy_ = true;
    try {
        mergeInstallationJournal(applicationFolder);
        auto reader = std::make_unique<LogReader>();
        reader->open(applicationFolder, "setup.log");
        productName_ = reader->value("COMMON", "Application_Name", std::string());
        reader_ = std::move(reader);
    } catch (const FileException&) {
        busy_ = false;
        runlog::write("Error: Can't open log file " + applicationFolder + "setup.log");
        if (!silentRun()) ::MessageBoxA(nullptr, "Can't open log file", "Error", MB_OK);
        throw;
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
    folder_ = applicationFolder;
}

const LogReader& UninstallDocument::log() const {
    if (!reader_) throw ModelException(ModelException::NotOpened);
    return *reader_;
}

std::string UninstallDocument::text(int number) const {
    if (!reader_) return std::string();
    return reader_->value("COMMON", std::to_string(number), std::string());
}

std::string UninstallDocument::fixedText(int number) const {
    if (!reader_) return std::string();
    const std::string key = std::to_string(number);
    const std::string text = reader_->value(uninstall_texts::kLogSection, key, std::string());
    return text.empty() ? reader_->value("COMMON", key, std::string()) : text;
}

}  // namespace uninstall
