// The installer's configuration: Setup.ini, the language file and the folder variables in one
// table of named settings, the wizard's page table, the run entries and the installation log.
//
// Built once by the entry routine and reachable through setup::config(). Every read expands
// %NAME% references, so a setting that refers to %AppDir% follows the user's choices.
#pragma once

#include "common/RunEntry.h"
#include "setup/config/IniDocument.h"
#include "setup/config/LoadSequence.h"
#include "setup/config/PageTable.h"
#include "setup/config/SettingsTable.h"
#include "setup/config/TargetFolder.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class InstallLog;

class SetupConfig {
public:
    // Loads from the folder of the running program. Throws FileException "Can not open file"
    // (kind 2) with the bare name "Setup.ini" or of the language file, and "File not found"
    // (kind 1) for "setup.zip", which is looked up in the current folder.
    SetupConfig();
    // The same with an explicit setup folder (no trailing backslash), for tests.
    explicit SetupConfig(const std::string& setupFolder);
    // Frees the log without writing it: writing can throw, so it is writeInstallLog()'s job.
    ~SetupConfig();

    SetupConfig(const SetupConfig&) = delete;
    SetupConfig& operator=(const SetupConfig&) = delete;

    // --- settings ---
    std::string get(const std::string& name) const { return loaded_.settings.get(name); }
    void set(const std::string& name, const std::string& value) {
        loaded_.settings.set(name, value);
    }
    bool getBool(const std::string& name) const { return loaded_.settings.getBool(name); }
    // strtoul rules in base 10 or 16; 0 for empty text.
    std::uint32_t getNumber(const std::string& name, int base = 10) const {
        return loaded_.settings.getNumber(name, base);
    }
    // The setting, or fallback when it is empty (a language text the file does not have).
    std::string getOr(const std::string& name, const std::string& fallback) const {
        std::string value = get(name);
        return value.empty() ? fallback : value;
    }
    // Expands %NAME% references in place (at most 1,000 substitutions per call).
    void expand(std::string& text) const { loaded_.settings.expand(text); }

    // The font description setting as a logical font (face Arial, height -12, weight 400 unless
    // the description says otherwise; default character set, proof quality).
    LOGFONTA readFont(const std::string& name) const;

    // --- language ---
    // The STRINGS value whose key is n in decimal, as stored (never expanded); empty when absent.
    std::string message(int n) const;
    // The index-th entry of SetupLanguages; false when there are fewer than index + 1.
    bool languageEntry(std::size_t index, std::string& out) const;
    // Opens name + ".dat" from the setup folder (FileException kind 2 with that name when it
    // cannot be), stores name as DefaultSetupLanguage and re-reads the dialog texts; a key the
    // new file lacks keeps the old text.
    void switchLanguage(const std::string& name);

    // --- accessors: get() of one name ---
    std::string appDir() const { return get("AppDir"); }
    std::string outputProgramGroup() const { return get("OutputProgramGroup"); }
    std::string productName() const { return get("ProductName"); }
    std::string companyName() const { return get("CompanyName"); }
    std::string productVersion() const { return get("ProductVersion"); }
    std::string defaultInstallationPath() const { return get("DefaultInstallationPath"); }
    std::string defaultDirectoryName() const { return get("DefaultDirectoryName"); }
    std::string defaultShortcutFolderName() const { return get("DefaultShortcutFolderName"); }
    void setAppDir(const std::string& dir) { set("AppDir", normalisedTargetFolder(dir)); }
    void setOutputProgramGroup(const std::string& group) { set("OutputProgramGroup", group); }
    // The command line's -i: a rehearsal that places nothing and writes no log.
    bool imitation() const { return getBool("Imitation"); }
    // The folder to install into, proposed by the TargetDirectory page and restored by its Back:
    // DefaultInstallationPath, AppDir and DefaultDirectoryName (the text after the last
    // backslash). Set at load from Setup.ini and by the command line's /D=.
    void setTargetFolder(const std::string& folder);
    // The command line's /S: the run becomes what SetupType=1 makes it (only the Install page).
    void makeSilent();

    // --- page table ---
    bool silent() const { return loaded_.pages.silent; }
    bool pageEnabled(int id) const { return loaded_.pages.isEnabled(id); }
    int firstPage() const { return loaded_.pages.first; }
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int id) { currentPage_ = id; }
    // The lowest enabled page after the current one (up to PageEnd), or PageNone.
    int nextPage() const { return loaded_.pages.next(currentPage_); }
    // The highest enabled page before the current one, or PageNone.
    int previousPage() const { return loaded_.pages.previous(currentPage_); }

    // --- Finish page: what Setup.ini asks for, and what the user chose ---
    bool showViewReadme() const { return loaded_.showViewReadme; }
    bool viewReadmeChecked() const { return loaded_.viewReadmeChecked; }
    bool showRunApplication() const { return loaded_.showRunApplication; }
    bool runApplicationChecked() const { return loaded_.runApplicationChecked; }
    bool viewReadmeChosen() const { return viewReadmeChosen_; }
    void setViewReadmeChosen(bool chosen) { viewReadmeChosen_ = chosen; }
    bool runApplicationChosen() const { return runApplicationChosen_; }
    void setRunApplicationChosen(bool chosen) { runApplicationChosen_ = chosen; }

    // --- record sections of Setup.ini ---
    std::size_t sectionLineCount(const std::string& section) const {
        return loaded_.setupIni.sectionLineCount(section);
    }
    bool sectionLine(const std::string& section, std::size_t index, std::string& out) const {
        return loaded_.setupIni.sectionLine(section, index, out);
    }
    const IniDocument& setupIni() const { return loaded_.setupIni; }
    const IniDocument& languageFile() const { return loaded_.language; }

    // --- run entries ---
    // Parsed and expanded at load; always present, possibly empty.
    const RunEntry& beforeInstall() const { return loaded_.beforeInstall; }
    bool hasAfterInstall() const { return !loaded_.afterInstall.empty(); }
    // Expands the AfterInstall entry field by field now and runs it (waiting when it says so);
    // nothing when there is none.
    void runAfterInstall() const;
    // The BeforeUninstall text as read (unexpanded); empty when there is none.
    const std::string& beforeUninstallText() const { return loaded_.beforeUninstall; }

    // --- installation log ---
    // Creates the log for the current AppDir and fills [COMMON] (Application_Name and the first
    // kCommonUninstallLines UNINSTALL_DIALOG lines of the language in use, setup/config/LogStart.h)
    // and [RUNAPPS] (BeforeUninstall). An earlier log is written first. The log stays owned by this
    // object.
    InstallLog& openInstallLog(bool imitation);
    // The log, or null before openInstallLog.
    InstallLog* installLog() const { return log_.get(); }
    // Writes setup.log (nothing in imitation) and frees the log; nothing when there is none.
    // Throws FileException (the log's path, kind 5) when it cannot be written. The entry routine
    // calls it before destroying the configuration, once the install pass has ended.
    void writeInstallLog();
    // Frees the log without writing it, so an earlier setup.log stays as it is.
    void discardInstallLog();

    const std::string& setupFolder() const { return setupFolder_; }

private:
    void load();

    std::string setupFolder_;
    LoadedConfig loaded_;
    bool silentBySwitch_ = false;
    int currentPage_ = PageNone;
    bool viewReadmeChosen_ = false;
    bool runApplicationChosen_ = false;
    std::unique_ptr<InstallLog> log_;
};
