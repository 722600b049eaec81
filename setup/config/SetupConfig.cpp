// Loading the installer's configuration, in the order later keys and the language file rely on.
#include "setup/config/SetupConfig.h"

#include "common/FileException.h"
#include "common/FileSystem.h"
#include "common/ModulePath.h"
#include "common/SharedDllCounter.h"
#include "install/log/EarlierInstallLog.h"
#include "install/log/InstallLog.h"
#include "install/log/Journal.h"
#include "setup/config/FontDescription.h"
#include "setup/config/LanguageTexts.h"
#include "setup/config/LogStart.h"
#include "setup/config/WindowsSystemFolders.h"

#include <cstring>

namespace {

// setup's own folder: files are read by their names joined to it with one backslash, and one
// that cannot be read ends the load with the FileException the entry routine reports.
class ModuleFolderFiles : public SetupFiles {
public:
    explicit ModuleFolderFiles(const std::string& folder) : folder_(folder) {}
    std::string windowsPath() const override { return folder_; }
    bool open(const std::string& name, IniDocument& out) override {
        if (!IniDocument::readFile(folder_ + "\\" + name, out)) {
            throw FileException(name, FileCannotOpen);
        }
        return true;
    }

private:
    std::string folder_;
};

}  // namespace

SetupConfig::SetupConfig() : SetupConfig(modulePath()) {}

// The folder is stored first because load() builds its paths from it. load() may throw, so an
// object that exists has both ini files read and its page table filled.
SetupConfig::SetupConfig(const std::string& setupFolder) : setupFolder_(setupFolder) { load(); }

// Defined here and not in the header, where InstallLog is only declared: the unique_ptr needs the
// complete type to delete the log.
SetupConfig::~SetupConfig() = default;

void SetupConfig::load() {
    ModuleFolderFiles files(setupFolder_);
    loadSetupFolder(WindowsSystemFolders(), files, loaded_);
    // Deliberately the current folder, not the setup folder: the install pass opens the
    // archive by this same bare name.
    if (!win::fileExists("setup.zip")) throw FileException("setup.zip", FileNotFound);
}

void SetupConfig::setTargetFolder(const std::string& folder) {
    storeTargetFolder(folder, loaded_.settings);
}

void SetupConfig::makeSilent() {
    silentBySwitch_ = true;
    loaded_.pages.fill(loaded_.settings, silentBySwitch_);
}

LOGFONTA SetupConfig::readFont(const std::string& name) const {
    const FontDescription description = FontDescription::parse(get(name));
    // Zeroed first, so the face name copied below without its terminator is still followed by one.
    LOGFONTA font{};
    font.lfHeight = description.height;
    font.lfWeight = description.weight;
    font.lfItalic = description.italic ? TRUE : FALSE;
    font.lfUnderline = description.underline ? TRUE : FALSE;
    font.lfStrikeOut = description.strikeOut ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    // parse() already cut the face to the 31 characters the field holds before its terminator.
    std::memcpy(font.lfFaceName, description.face.data(), description.face.size());
    return font;
}

std::string SetupConfig::message(int n) const {
    return loaded_.language.getString("STRINGS", std::to_string(n));
}

bool SetupConfig::languageEntry(std::size_t index, std::string& out) const {
    return language::listEntry(get("SetupLanguages"), index, out);
}

void SetupConfig::switchLanguage(const std::string& name) {
    IniDocument file;
    ModuleFolderFiles(setupFolder_).open(name + ".dat", file);
    loaded_.language = std::move(file);
    set("DefaultSetupLanguage", name);
    rereadLanguageTexts(loaded_);
}

void SetupConfig::runAfterInstall() const {
    if (loaded_.afterInstall.empty()) return;
    RunEntry(loaded_.afterInstall, [this](std::string& field) { expand(field); }).run();
}

InstallLog& SetupConfig::openInstallLog(bool imitation) {
    writeInstallLog();
    log_ = std::make_unique<InstallLog>(get("AppDir"), imitation);
    startInstallLog(loaded_, *log_);
    if (!imitation) {
        // An earlier run that was ended part-way left its last entries in the journal only.
        std::string earlierText;
        IniDocument earlier, earlierJournal;
        if (IniDocument::readFile(log_->targetPath(), earlier)) earlierText = earlier.text();
        const std::string journalPath = journal::pathFor(log_->targetPath());
        // Its files are carried over as counted: the counts it did not raise are raised now.
        journal::raiseCountsNotRaised(
            journalPath, [](const std::string& path) { SharedDllCounter::increment(path); });
        if (IniDocument::readFile(journalPath, earlierJournal))
            earlierText = journal::merge(earlierText, earlierJournal.text());
        if (!earlierText.empty()) carryOverEarlierLog(*log_, earlierText, get("ProductName"));
        log_->keepJournal();
    }
    return *log_;
}

void SetupConfig::writeInstallLog() {
    // Taken out first, so the log is freed even when writing throws.
    std::unique_ptr<InstallLog> log = std::move(log_);
    // After a failed write log_ is already empty, so the second call from ConfigurationScope's
    // destructor does nothing instead of trying again.
    if (log) log->write();
}

// Later calls of writeInstallLog(), including the one at the end of the run, then find no log and
// write nothing.
void SetupConfig::discardInstallLog() { log_.reset(); }
