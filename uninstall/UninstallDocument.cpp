// Loading the uninstaller's document from setup.log.
#include "uninstall/UninstallDocument.h"

#include <windows.h>

#include "common/FileException.h"
#include "install/log/UninstallTexts.h"
#include "common/ModelException.h"
#include "uninstall/JournalRecovery.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

// Carries a log of the wrong shape past the "Can't open log file" report: it has had its own.
struct LogShapeError {};

// Why a log of that shape cannot be used; null for a readable one.
const char* shapeProblem(LogReader::Shape shape) {
    switch (shape) {
    case LogReader::Shape::Readable: return nullptr;
    case LogReader::Shape::Empty: return "Can't read log file: setup.log is empty.";
    case LogReader::Shape::Utf16:
        return "Can't read log file: setup.log is in UTF-16, not in the system's code page.";
    case LogReader::Shape::LineFeedsOnly:
        return "Can't read log file: the lines of setup.log end in LF, not in CR LF.";
    }
    return nullptr;
}

}  // namespace

void UninstallDocument::open(const std::string& applicationFolder) {
    if (busy_) throw ModelException(ModelException::Busy);
    busy_ = true;
    try {
        mergeInstallationJournal(applicationFolder);
        auto reader = std::make_unique<LogReader>();
        reader->open(applicationFolder, "setup.log");
        // A log of another shape would list nothing: the removal would end at once and report
        // success with everything still in place.
        if (const char* problem = shapeProblem(reader->shape())) {
            busy_ = false;
            if (!silentRun()) ::MessageBoxA(nullptr, problem, "Error", MB_OK | MB_ICONWARNING);
            throw LogShapeError();
        }
        productName_ = reader->value("COMMON", "Application_Name", std::string());
        reader_ = std::move(reader);
    } catch (const LogShapeError&) {
        throw FileException("setup.log", FileReadError);
    } catch (const FileException&) {
        busy_ = false;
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
    // The fixed-text section wins; an entry that is present but empty also falls back to [COMMON].
    return text.empty() ? reader_->value("COMMON", key, std::string()) : text;
}

}  // namespace uninstall
