// Loading a setup folder with setup's own load sequence, its files found as Windows finds them.
#include "tools/setupkit/Package.h"

#include "setup/config/LanguageTexts.h"
#include "tools/setupkit/FolderVariables.h"

#include <map>

namespace setupkit {

namespace {

// The setup folder read through SetupFolder (letter case ignored), noting the name each file
// was found under and whether it could be read.
class FoundFiles : public SetupFiles {
public:
    explicit FoundFiles(const SetupFolder& folder) : folder_(folder) {}

    std::string windowsPath() const override { return setupDirOf(folder_.path()); }
    bool open(const std::string& name, IniDocument& out) override {
        Found& found = found_[name];
        found.name = folder_.find(name);
        std::string bytes;
        found.read = !found.name.empty() && folder_.read(found.name, bytes);
        if (found.read) out = IniDocument(std::move(bytes));
        return found.read;
    }

    // The name name was found under (even when it could not be read); empty when missing.
    std::string foundName(const std::string& name) const {
        const auto it = found_.find(name);
        return it == found_.end() ? std::string() : it->second.name;
    }
    // The same, but empty too when the file could not be read.
    std::string readName(const std::string& name) const {
        const auto it = found_.find(name);
        return it == found_.end() || !it->second.read ? std::string() : it->second.name;
    }

private:
    struct Found {
        std::string name;
        bool read = false;
    };
    const SetupFolder& folder_;
    std::map<std::string, Found> found_;
};

}  // namespace

bool Package::load(const std::string& languageChoice) {
    FoundFiles files(folder);
    const bool loaded = loadSetupFolder(targetSystem(), files, *this, languageChoice);
    setupIniName = files.foundName("Setup.ini");
    languageName = settings.get("DefaultSetupLanguage");
    languageFound = files.readName(languageFileName);
    return loaded;
}

std::vector<std::string> Package::offeredLanguages() const {
    std::vector<std::string> names;
    const std::string list = get("SetupLanguages");
    std::string entry;
    // listEntry is asked for entry 0, 1, 2 and so on until it reports that there are no more.
    for (std::size_t i = 0; language::listEntry(list, i, entry); ++i) names.push_back(entry);
    // Without a SetupLanguages list the result is the single language in use, or English when none
    // is named, so callers still get one name.
    if (list.empty()) names.assign(1, languageName.empty() ? "English" : languageName);
    return names;
}

std::string Package::insideSetupFolder(const std::string& windowsPath) const {
    // The added backslash keeps sibling folders out: with SetupDir "D:\Setup",
    // "D:\Setup\docs\a.txt" gives "docs\a.txt", while "D:\Setup2\a.txt" gives an empty string. The
    // folder itself also gives an empty string, because something must follow the backslash.
    const std::string dir = get("SetupDir") + "\\";
    if (windowsPath.size() <= dir.size() || !sameName(windowsPath.substr(0, dir.size()), dir))
        return {};
    return windowsPath.substr(dir.size());
}

}  // namespace setupkit
