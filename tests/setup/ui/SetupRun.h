// One setup run for a test: a fresh folder with a copy of setup.exe, Setup.ini, language
// files and setup.zip, the product's registry traces removed afterwards, and the steps of
// walking the wizard.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "UiDriver.h"

namespace setuptest {

// A Setup.ini (or language file) built section by section, written with CR LF.
class IniText {
public:
    // Sets key=value in section, replacing an earlier value of that key; the section is
    // appended when new.
    IniText& set(const std::string& section, const std::string& key, const std::string& value);
    // Appends a raw line (a record) to section.
    IniText& line(const std::string& section, const std::string& text);
    // Takes every line out of section.
    IniText& clear(const std::string& section);
    // Takes key out of section (a file that lacks the key).
    IniText& remove(const std::string& section, const std::string& key);
    std::string text() const;

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };
    Section& section(const std::string& name);
    std::vector<Section> sections_;
};

// A language file whose every text names itself: "<tag> <SECTION>.<key>", so a test can tell
// which key a control shows. STRINGS 21 and 22 carry a %1.
IniText taggedLanguage(const std::string& tag);
// The text taggedLanguage(tag) gives section.key.
std::string tagged(const std::string& tag, const std::string& section, const std::string& key);

// Names unique to one run, so runs never meet in the registry.
struct Product {
    std::string name;
    std::string company = "PebrixUiTests";
    std::string version = "1.0";
};
Product uniqueProduct();

// The user-data key setup writes for a product (under HKLM).
std::string userDataKey(const Product& product);
std::string uninstallKey(const Product& product);

// Deletes what an installation of product left in HKLM, and the user-data chain above it when
// it did not exist before.
class ProductTraces {
public:
    explicit ProductTraces(Product product);
    ~ProductTraces();
    ProductTraces(const ProductTraces&) = delete;
    ProductTraces& operator=(const ProductTraces&) = delete;

private:
    Product product_;
    bool chainExisted_;
};

class SetupRun {
public:
    // exeName: the name the copy of setup.exe gets (per-program Wine settings follow it).
    explicit SetupRun(const std::string& exeName = "setup.exe");
    // A run whose product has this name (its company stays the tests' own).
    SetupRun(const std::string& exeName, const std::string& productName);

    const Product& product() const { return product_; }
    const std::string& folder() const { return dir_.path(); }
    std::string file(const std::string& relative) const { return dir_.file(relative); }
    // The application folder the standard Setup.ini installs to.
    std::string appDir() const { return file("app"); }

    // The standard Setup.ini: this run's product, no splash or background, no pages, one
    // folder and one file record, AppDir inside the run's folder.
    IniText& ini() { return ini_; }
    // Enables the named DIALOGS switches (LanguageDialog, WelcomeDialog, ...).
    void enablePages(const std::vector<std::string>& switches);

    // Writes Setup.ini, English.dat (tagged "EN" unless written before) and setup.zip (with
    // readme.txt) unless written before, then starts the copy of setup.exe in the folder.
    ui::Process start(const std::string& arguments = "");
    // The two halves of start, for tests that take a file away in between.
    void prepare();
    ui::Process launch(const std::string& arguments = "") const;
    // Copies the helper program into the run's folder as relative; returns its path.
    std::string installHelper(const std::string& relative);

    void writeLanguage(const std::string& name, const IniText& text);
    void writeZip(const std::vector<std::pair<std::string, std::string>>& members);
    void writeFile(const std::string& relative, const std::string& bytes);
    void removeFile(const std::string& relative);

private:
    fixture::TempDir dir_;
    std::string exeName_;
    Product product_;
    ProductTraces traces_;
    IniText ini_;
    bool languageWritten_ = false;
    bool zipWritten_ = false;
};

// Waits for the dialog of this caption of process; fails the test (returns nullptr) else.
HWND waitForPage(const ui::Process& process, const std::string& caption,
                 ui::Ms timeout = ui::kDefaultTimeout);
// The caption of the process's one visible dialog once it is not `previous` any more.
std::string nextDialogCaption(const ui::Process& process, HWND previous,
                              ui::Ms timeout = ui::kDefaultTimeout);
// The text taggedLanguage("EN") gives section.key.
std::string en(const char* section, const char* key);
// Waits for the dialog captioned with the English title of section.
HWND page(const ui::Process& process, const char* section, ui::Ms timeout = ui::kDefaultTimeout);
// Cancel on page, then Exit Setup in the confirmation (English texts).
void leaveWizard(const ui::Process& process, HWND page);
// Expects the process to end within timeout with code.
void expectExit(ui::Process& process, DWORD code, ui::Ms timeout = ui::Ms(20000));
// Saves a screenshot named "setup_<name>" of window.
void screenshot(HWND window, const std::string& name);

// Files scheduled for replacement at the next start land in the system's pending-renames value;
// this puts the value back as it was.
class PendingRenamesGuard {
public:
    PendingRenamesGuard();
    ~PendingRenamesGuard();
    PendingRenamesGuard(const PendingRenamesGuard&) = delete;
    PendingRenamesGuard& operator=(const PendingRenamesGuard&) = delete;

private:
    std::string saved_;
    bool existed_ = false;
};

// The run's readme.txt as a running program holds it: opened without sharing, so setup can only
// replace it at the next restart. It is dated 2001, so that the standard archive's copy is newer.
class FileInUse {
public:
    // Makes the run's only file record replace readme.txt by rule 3 (newer wins), writes the old
    // copy into the application folder and holds it; nullopt when it cannot be held.
    static std::optional<FileInUse> replacedByReadme(SetupRun& run);
    ~FileInUse();
    FileInUse(FileInUse&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;
    FileInUse& operator=(FileInUse&&) = delete;

private:
    explicit FileInUse(HANDLE handle) : handle_(handle) {}
    HANDLE handle_;
};

// A stored zip archive of the members (name, bytes), as setup.zip is read.
std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace setuptest
