// Test fixtures of the registration tests: a private setup folder with Setup.ini, a language
// file and a setup.zip, the configuration loaded from it, and registry clean-up.
#pragma once

#include "install/RecordHandler.h"
#include "setup/config/SetupConfig.h"

#include "TestFiles.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace regtest {

// A new folder below the temporary folder, removed with everything in it when destroyed.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag);
    const std::string& path() const { return dir_.path(); }
    std::string operator/(const std::string& name) const { return path() + "\\" + name; }

private:
    fixture::TempDir dir_;
};

// The shared test-file helpers under the names these tests use; readFile gives empty text for a
// file that cannot be read.
void removeTree(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// A zip archive whose members are stored uncompressed: name and contents. Give the install pass
// at least one member: the unzip library cannot open an archive without any (its end record then
// stands at offset 0, which the library's search takes for "not found").
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& members);

// Lines joined with CR LF, the last one included, as Setup.ini needs them.
std::string crlf(const std::vector<std::string>& lines);

// A setup folder: Setup.ini and English.dat as given, setup.zip when zip is not null (it is looked
// up in the current folder, which is the setup folder while the object lives), and the
// configuration loaded from them.
class TestSetup {
public:
    TestSetup(const std::string& tag, const std::string& setupIni, const std::string* zip,
              const std::string& languageFile = defaultLanguageFile());
    ~TestSetup();

    SetupConfig& config() { return *config_; }
    const TempFolder& folder() const { return folder_; }
    // Expands a record field with the configuration, as the install pass hands it to handlers.
    FieldExpander expander() {
        return [this](std::string& field) { config_->expand(field); };
    }

    // An UNINSTALL_DIALOG section of 13 lines, as the installation log copies it.
    static std::string defaultLanguageFile();

private:
    TempFolder folder_;
    std::string previousFolder_;
    std::unique_ptr<SetupConfig> config_;
};

// A unique suffix for registry keys and product names, so parallel runs never meet.
std::string uniqueTag();

// Deletes a registry key with all its subkeys; nothing when it does not exist.
void deleteKeyTree(HKEY root, const std::string& path);
bool keyExists(HKEY root, const std::string& path);
// Deletes the key and then each parent up to (not including) stopAt, as long as each is empty,
// so keys that another test or program keeps there stay.
void deleteEmptyKeys(HKEY root, std::string path, const std::string& stopAt);
// REG_SZ value, or false when absent or of another type.
bool readString(HKEY root, const std::string& path, const std::string& name, std::string& out);
// Any value: its type and bytes; false when absent.
bool readValue(HKEY root, const std::string& path, const std::string& name, DWORD& type,
               std::string& bytes);

}  // namespace regtest
