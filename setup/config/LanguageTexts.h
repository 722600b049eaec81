// Which language-file keys become which settings, and the list of offered languages.
#pragma once

#include <cstddef>
#include <string>

class IniDocument;
class SettingsTable;

namespace language {

// The dialog sections of a language file, each read as one group.
enum class Group {
    Reinstall,
    Language,
    Welcome,
    License,
    Readme,
    UserInfo,
    TargetDirectory,  // TARGET_DIRECTORY_DIALOG
    ChooseDirectory,  // CHOOSE_DIRECTORY_DIALOG, read together with TargetDirectory
    ProgramGroup,
    Start,
    Process,
    Finish,  // all seven keys
    ExitSetup,
};

// The section of a group and its keys in reading order (for tools that check language files).
const char* sectionName(Group group);
std::size_t keyCount(Group group);
const char* keyName(Group group, std::size_t index);
constexpr int kGroupCount = static_cast<int>(Group::ExitSetup) + 1;

// Copies every key of the group's section into its setting, each only when its value is
// non-empty, so a key the file lacks keeps the text read before.
void readGroup(const IniDocument& file, Group group, SettingsTable& settings);

// The Finish section at start-up: the check-box captions only for the boxes that are shown.
void readFinishGroup(const IniDocument& file, bool viewReadmeShown, bool runApplicationShown,
                     SettingsTable& settings);

// The index-th name (from 0) of a comma-separated list: not trimmed, an empty name between two
// commas counts, a comma at the very end starts no entry, and an empty list has one empty entry.
bool listEntry(const std::string& list, std::size_t index, std::string& out);

}  // namespace language
