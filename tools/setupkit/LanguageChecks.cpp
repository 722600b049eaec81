// The language files setup opens at start and from its Language page.
#include "tools/setupkit/LanguageChecks.h"

#include "setup/config/IniDocument.h"
#include "setup/config/LanguageTexts.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/TextChecks.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace setupkit {

namespace {

// Keys whose absence keeps the program's own English text rather than a blank: the Install
// page's two optional status lines.
bool hasEnglishFallback(const std::string& section, const std::string& key) {
    // Silences only the check of the keys each page reads; the comparison between language files
    // still reports these two when one file has them and another lacks them.
    return section == "PROCESS_DIALOG" && (key == "StatusRegistry" || key == "StatusShortcuts");
}

using language::Group;

// Pairs the parsed document with an index of its own, because the checks need to list every key of
// a file and to name the line it stands on.
struct LanguageFile {
    std::string name;  // as found in the folder
    IniDocument document;
    // A section that is present but has no keys has an empty inner map, which keeps it apart from
    // a missing section.
    std::map<std::string, std::map<std::string, int>> keys;  // section -> key -> line
};

// Goes through the raw text line by line and notes each key under the last section header, so
// document must be filled first. Names are taken without trimming, and a section that appears
// twice is merged into one entry.
void collectKeys(LanguageFile& file) {
    const std::string& text = file.document.text();
    std::string section;
    int number = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        // For a last line without a line break, end is the text's size, so begin passes it and the
        // loop stops.
        begin = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            const std::size_t close = line.find(']');
            // A header without its closing bracket clears section, so the lines below it are
            // ignored until the next proper header.
            section = close == std::string::npos ? "" : line.substr(1, close - 1);
            // Enters the section even when no key follows, so that it is not reported as missing.
            file.keys[section];
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first section, without "=" or with nothing in front of it are no keys.
        // Only the first "=" divides, so "A=b=c" has the key "A".
        if (section.empty() || equals == std::string::npos || equals == 0) continue;
        // emplace keeps the first entry, so a key written twice is reported with the line of its
        // first appearance.
        file.keys[section].emplace(line.substr(0, equals), number);
    }
}

// The groups setup reads from the language file with this package's switches.
std::vector<Group> groupsRead(const Package& package) {
    const bool* on = package.pages.enabled;
    std::vector<Group> groups = {Group::Reinstall, Group::Process};
    if (on[PageLanguage]) groups.push_back(Group::Language);
    if (on[PageWelcome]) groups.push_back(Group::Welcome);
    if (on[PageLicense]) groups.push_back(Group::License);
    if (on[PageReadme]) groups.push_back(Group::Readme);
    if (on[PageUserInfo]) groups.push_back(Group::UserInfo);
    if (on[PageTargetDirectory]) {
        groups.push_back(Group::TargetDirectory);
        groups.push_back(Group::ChooseDirectory);
    }
    if (on[PageProgramGroup]) groups.push_back(Group::ProgramGroup);
    if (on[PageStart]) groups.push_back(Group::Start);
    if (on[PageFinish]) groups.push_back(Group::Finish);
    bool anyPage = false;
    for (int p = 0; p < PageCount; ++p) anyPage = anyPage || (pageSwitchSetting(p) && on[p]);
    if (anyPage) groups.push_back(Group::ExitSetup);
    return groups;
}

// Keys of a group that setup does not read with these switches.
bool keyRead(const Package& package, Group group, const std::string& key) {
    // Finish is the only group with conditional keys: the texts of its two check boxes matter only
    // when the package shows those boxes.
    if (group != Group::Finish) return true;
    if (key == "Check1") return package.showViewReadme;
    if (key == "Check2") return package.showRunApplication;
    return true;
}

// A section whose texts setup copies into its settings, where a key a file lacks keeps the
// text read before; the others (numbered messages, the uninstaller's) are read from the file in
// use only.
bool isDialogSection(const std::string& section) {
    for (int g = 0; g < language::kGroupCount; ++g)
        if (section == language::sectionName(static_cast<Group>(g))) return true;
    return false;
}

bool anyHas(const std::vector<LanguageFile>& files, const std::string& section,
            const std::string& key) {
    for (const LanguageFile& file : files) {
        const auto found = file.keys.find(section);
        if (found != file.keys.end() && found->second.count(key)) return true;
    }
    return false;
}

// A key the switched-on pages read at start (reported as missing by the page check).
bool readAtStart(const Package& package, const std::string& section, const std::string& key) {
    for (Group group : groupsRead(package)) {
        if (section != language::sectionName(group)) continue;
        for (std::size_t k = 0; k < language::keyCount(group); ++k)
            if (key == language::keyName(group, k))
                return keyRead(package, group, key) && !hasEnglishFallback(section, key);
    }
    return false;
}

// Numbered messages are shown as they stand: a %NAME% in one is never replaced (only the
// system requirement messages' %1 is, by the Windows name).
void checkMessages(const LanguageFile& file, Findings& findings) {
    const IniDocument& document = file.document;
    const std::size_t lines = document.sectionLineCount("STRINGS");
    for (std::size_t i = 0; i < lines; ++i) {
        std::string line;
        document.sectionLine("STRINGS", i, line);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        for (std::size_t open = line.find('%', equals); open != std::string::npos;) {
            const std::size_t close = line.find('%', open + 1);
            if (close == std::string::npos) break;
            const std::string name = line.substr(open + 1, close - open - 1);
            if (!name.empty() && name.find_first_not_of("0123456789") != std::string::npos) {
                findings.warning(
                    file.name, lineAt(document.text(), document.sectionLinePosition("STRINGS", i)),
                    "message " + line.substr(0, equals) + " holds %" + name +
                        "%, but setup never expands numbered messages, so it shows "
                        "\"%" +
                        name + "%\" as it stands; write the text itself");
                break;
            }
            open = line.find('%', close + 1);
        }
    }
}

// The language files setup may open: the default one, and with the Language page every offered
// one. Reports the ones missing from the folder.
std::vector<std::string> languageFilesWanted(const Package& package, Findings& findings) {
    std::vector<std::string> wanted = {package.languageFileName};
    if (package.languageFound.empty()) {
        findings.error(package.languageFileName, 0,
                       package.languageFileName +
                           " is missing, so setup stops at once with "
                           "\"Can not open file: \"" +
                           package.languageFileName +
                           "\"\"; add it or correct DefaultSetupLanguage");
    }
    if (!package.pages.enabled[PageLanguage]) return wanted;
    for (const std::string& name : package.offeredLanguages()) {
        const std::string file = name + ".dat";
        if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) {
            findings.warning(package.setupIniName, 0,
                             "the language \"" + name +
                                 "\" in SetupLanguages has a blank at "
                                 "its edge, which is part of its file name \"" +
                                 file + "\"; write the list without blanks after the commas");
        }
        if (std::find(wanted.begin(), wanted.end(), file) != wanted.end()) continue;
        wanted.push_back(file);
        if (package.folder.find(file).empty()) {
            findings.error(file, 0,
                           file + " is missing, so choosing " + name +
                               " on the Language page ends setup with \"Can not open file: "
                               "\"" +
                               file +
                               "\"\"; add the file or take the language out of "
                               "SetupLanguages");
        }
    }
    return wanted;
}

// The wanted files that are there, each checked as text and for its values on the way.
std::vector<LanguageFile> readLanguageFiles(
    const Package& package, const std::vector<std::string>& wanted, Findings& findings,
    const std::function<void(const std::string&, const IniDocument&)>& checkValues) {
    std::vector<LanguageFile> files;
    for (const std::string& w : wanted) {
        LanguageFile file;
        file.name = package.folder.find(w);
        std::string bytes;
        if (file.name.empty() || !package.folder.read(file.name, bytes)) continue;
        file.document = IniDocument(bytes);
        collectKeys(file);
        // A file whose line ends hide its keys gets that one finding, not its follow-ons.
        if (!checkText(file.name, file.document, false, findings)) continue;
        checkValues(file.name, file.document);
        checkMessages(file, findings);
        files.push_back(std::move(file));
    }
    return files;
}

// The sections and keys the switched-on pages read, in one file setup may use.
void checkSectionsRead(const Package& package, const LanguageFile& file,
                       const std::vector<LanguageFile>& files, Findings& findings) {
    for (Group group : groupsRead(package)) {
        const std::string section = language::sectionName(group);
        const auto found = file.keys.find(section);
        if (found == file.keys.end()) {
            findings.error(file.name, 0,
                           "[" + section +
                               "] is missing, so the page that reads it shows "
                               "empty texts and buttons; add the section");
            continue;
        }
        for (std::size_t k = 0; k < language::keyCount(group); ++k) {
            const std::string key = language::keyName(group, k);
            if (!keyRead(package, group, key) || found->second.count(key)) continue;
            if (hasEnglishFallback(section, key)) continue;
            // Reached only from the Language page, a file without the key keeps the text of
            // the language shown before; checkKeysOfOtherFiles says so.
            if (file.name != package.languageFound && anyHas(files, section, key)) continue;
            findings.warning(file.name,
                             lineAt(file.document.text(), file.document.sectionPosition(section)),
                             "[" + section + "] has no " + key +
                                 ", so that text or button stays blank; add " + key + "=");
        }
    }
    if (package.settings.getBool("EnableUninstaller") &&
        file.document.sectionLineCount("UNINSTALL_DIALOG") == 0) {
        findings.warning(file.name, 0,
                         "[UNINSTALL_DIALOG] is missing or empty, so the uninstaller's "
                         "windows show empty texts; add the uninstaller's texts");
    }
}

// Keys another file has and this one lacks: that language keeps the earlier language's text in
// its dialogs and shows nothing in messages. Each key is reported once per file.
void checkKeysOfOtherFiles(const Package& package, const LanguageFile& file,
                           const std::vector<LanguageFile>& files, Findings& findings) {
    std::set<std::string> reported;
    for (const LanguageFile& other : files) {
        if (&other == &file) continue;
        for (const auto& [section, keys] : other.keys) {
            const auto mine = file.keys.find(section);
            for (const auto& [key, line] : keys) {
                if (mine != file.keys.end() && mine->second.count(key)) continue;
                if (!reported.insert(section + "\n" + key).second) continue;
                // The start file's missing page keys are reported as blank at start.
                if (file.name == package.languageFound && readAtStart(package, section, key))
                    continue;
                const std::size_t at = file.document.sectionPosition(section);
                findings.warning(
                    file.name, at == std::string::npos ? 0 : lineAt(file.document.text(), at),
                    "[" + section + "] " + key + " is in " + other.name + " (line " +
                        std::to_string(line) + ") but not here, so " +
                        (isDialogSection(section)
                             ? "when this language is chosen, the text of the language shown "
                               "before it stays there"
                             : "this language shows no text there") +
                        "; translate it");
            }
        }
    }
}

}  // namespace

void checkLanguageFiles(
    const Package& package, Findings& findings,
    const std::function<void(const std::string&, const IniDocument&)>& checkValues) {
    const std::vector<LanguageFile> files =
        readLanguageFiles(package, languageFilesWanted(package, findings), findings, checkValues);
    for (const LanguageFile& file : files) checkSectionsRead(package, file, files, findings);
    for (const LanguageFile& file : files) checkKeysOfOtherFiles(package, file, files, findings);
}

}  // namespace setupkit
