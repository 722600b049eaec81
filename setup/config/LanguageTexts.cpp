// The language file's dialog sections and the settings their keys fill.
#include "setup/config/LanguageTexts.h"

#include "setup/config/IniDocument.h"
#include "setup/config/SettingsTable.h"

#include <vector>

namespace language {
namespace {

// Pairs a key of a language file with the setting its text fills. The pairs are grouped by dialog
// section in one constant table, which both the readers and the name queries go through sectionOf
// to reach. Reading looks each key up in the file and stores only non-empty texts, so files read
// one after another layer over each other in the settings table.
struct KeyMapping {
    const char* key;
    const char* setting;
};

// The keys are kept in reading order, which is also the order keyName numbers them in.
struct Section {
    const char* name;
    std::vector<KeyMapping> keys;
};

// Uses the group's number as the index into the table, so the rows must stand in exactly the order
// of the Group enumerators: Reinstall is row 0 and ExitSetup row 12. A group inserted in only one
// of the two places would shift every later group to another dialog's section.
const Section& sectionOf(Group group) {
    // Static, so the table is built once, on the first call, and the references and name pointers
    // handed out stay valid afterwards.
    static const Section kSections[] = {
        {"REINSTALL_DIALOG",
         {{"Dialog_Title", "ReinstallDialogTitle"},
          {"Static1", "ReinstallDialogText"},
          {"Yes", "ReinstallDialogYes"},
          {"No", "ReinstallDialogNo"},
          {"Cancel", "ReinstallDialogCancel"},
          {"Error1", "ReinstallDialogError1"}}},
        {"LANGUAGE_DIALOG",
         {{"Dialog_Title", "LanguageTitle"},
          {"Static1", "LanguageText1"},
          {"Next", "LanguageNext"},
          {"Cancel", "LanguageCancel"}}},
        {"WELCOME_DIALOG",
         {{"Dialog_Title", "WelcomeTitle"},
          {"Static1", "WelcomeText1"},
          {"Static2", "WelcomeText2"},
          {"Static3", "WelcomeText3"},
          {"Static4", "WelcomeText4"},
          {"Back", "WelcomeBack"},
          {"Next", "WelcomeNext"},
          {"Cancel", "WelcomeCancel"}}},
        {"LICENSE_DIALOG",
         {{"Dialog_Title", "LicenseTitle"},
          {"Static1", "LicenseText1"},
          {"Static2", "LicenseText2"},
          {"Back", "LicenseBack"},
          {"Yes", "LicenseYes"},
          {"No", "LicenseNo"}}},
        {"README_DIALOG",
         {{"Dialog_Title", "ReadmeTitle"},
          {"Static1", "ReadmeText1"},
          {"Back", "ReadmeBack"},
          {"Next", "ReadmeNext"},
          {"Cancel", "ReadmeCancel"}}},
        {"USER_INFO_DIALOG",
         {{"Dialog_Title", "UserInfoTitle"},
          {"Static1", "UserInfoText1"},
          {"Static2", "UserInfoText2"},
          {"Static3", "UserInfoText3"},
          {"Static4", "UserInfoText4"},
          {"Back", "UserInfoBack"},
          {"Next", "UserInfoNext"},
          {"Cancel", "UserInfoCancel"}}},
        // Static6 is not a text: the page shows the required and the free space there.
        {"TARGET_DIRECTORY_DIALOG",
         {{"Dialog_Title", "TargetDirTitle"},
          {"Static1", "TargetDirText1"},
          {"Static2", "TargetDirText2"},
          {"Static3", "TargetDirText3"},
          {"Static4", "TargetDirText4"},
          {"Static5", "TargetDirText5"},
          {"Static7", "TargetDirText7"},
          {"Browse", "TargetDirBrowse"},
          {"Back", "TargetDirBack"},
          {"Next", "TargetDirNext"},
          {"Cancel", "TargetDirCancel"}}},
        {"CHOOSE_DIRECTORY_DIALOG",
         {{"Dialog_Title", "ChooseDirTitle"}, {"Static1", "ChooseDirText1"}}},
        {"PROGRAM_GROUP_DIALOG",
         {{"Dialog_Title", "ProgmanTitle"},
          {"Static1", "ProgmanText1"},
          {"Static2", "ProgmanText2"},
          {"Static3", "ProgmanText3"},
          {"Back", "ProgmanBack"},
          {"Next", "ProgmanNext"},
          {"Cancel", "ProgmanCancel"}}},
        {"START_DIALOG",
         {{"Dialog_Title", "StartTitle"},
          {"Static1", "StartSText1"},
          {"Static2", "StartSText2"},
          {"String1", "StartEText1"},
          {"String2", "StartEText2"},
          {"Back", "StartBack"},
          {"Next", "StartNext"},
          {"Cancel", "StartCancel"}}},
        {"PROCESS_DIALOG", {{"Dialog_Title", "ProcessTitle"}, {"Cancel", "ProcessCancel"}}},
        {"FINISH_DIALOG",
         {{"Dialog_Title", "FinishTitle"},
          {"Static1", "FinishText1"},
          {"Static2", "FinishText2"},
          {"Back", "FinishBack"},
          {"Finish", "FinishFinish"},
          {"Check1", "FinishCheck1"},
          {"Check2", "FinishCheck2"}}},
        {"EXIT_SETUP_DIALOG",
         {{"Dialog_Title", "ExitSetupTitle"},
          {"Static1", "ExitSetupText1"},
          {"Static2", "ExitSetupText2"},
          {"Static3", "ExitSetupText3"},
          {"Resume", "ExitResume"},
          {"Exit", "ExitExit"}}},
    };
    // The index is not checked: a caller looping over numbers must stay below kGroupCount.
    return kSections[static_cast<int>(group)];
}

void readKey(const IniDocument& file, const char* section, const KeyMapping& mapping,
             SettingsTable& settings) {
    // With no fallback given, a missing section, a missing key and an empty value all come back as
    // empty text, and all three leave the setting alone.
    const std::string value = file.getString(section, mapping.key);
    if (!value.empty()) settings.set(mapping.setting, value);
}

}  // namespace

const char* sectionName(Group group) { return sectionOf(group).name; }
std::size_t keyCount(Group group) { return sectionOf(group).keys.size(); }
// index must be below keyCount(group); it is not checked.
const char* keyName(Group group, std::size_t index) { return sectionOf(group).keys[index].key; }

// The last file read wins for each key it fills, so a file of default texts has to be read before
// the one that overrides it.
void readGroup(const IniDocument& file, Group group, SettingsTable& settings) {
    const Section& section = sectionOf(group);
    for (const KeyMapping& mapping : section.keys) readKey(file, section.name, mapping, settings);
}

// Differs from readGroup with Group::Finish only in passing over the caption of a box that is not
// shown; that setting keeps whatever it held before.
void readFinishGroup(const IniDocument& file, bool viewReadmeShown, bool runApplicationShown,
                     SettingsTable& settings) {
    const Section& section = sectionOf(Group::Finish);
    for (const KeyMapping& mapping : section.keys) {
        // Held as a std::string so that the comparisons below compare characters and not pointers.
        const std::string key = mapping.key;
        if (key == "Check1" && !viewReadmeShown) continue;
        if (key == "Check2" && !runApplicationShown) continue;
        readKey(file, section.name, mapping, settings);
    }
}

// Walks past index commas, then takes the text up to the next one. For "English,German," index 1
// starts at position 8 and gives "German"; index 2 meets the comma at 14, the last character, and
// returns false. A caller can thus count up from 0 until false. out is left untouched on false.
bool listEntry(const std::string& list, std::size_t index, std::string& out) {
    std::size_t begin = 0;
    // Index 0 skips this loop and so always succeeds, even for an empty list.
    for (std::size_t n = 0; n < index; ++n) {
        const std::size_t comma = list.find(',', begin);
        // A comma at the very end starts no entry.
        if (comma == std::string::npos || comma + 1 == list.size()) return false;
        begin = comma + 1;
    }
    const std::size_t end = list.find(',', begin);
    // The last entry has no comma after it; npos as the count takes the rest of the list.
    out = list.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return true;
}

}  // namespace language
