// The uninstaller's fixed window texts that a language file may translate: their numbers in the
// language file's UNINSTALL_DIALOG section and in setup.log's [UNINSTALLTEXTS], which setup
// writes only when the language file has any of them. A number no log carries leaves the text
// of the uninstaller's own dialog template, so an older log reads as before.
#pragma once

namespace uninstall_texts {

// The section of setup.log that carries them, after the nine the uninstaller walks.
inline constexpr const char* kLogSection = "UNINSTALLTEXTS";

// Confirmation dialog: its two buttons.
inline constexpr int kConfirmYes = 1103;  // "&Yes"
inline constexpr int kConfirmNo = 1104;   // "&No"
// Removal dialog: the six stage lines, in walk order, and its two buttons.
inline constexpr int kStageSharedFiles = 1205;     // "Shared program files..."
inline constexpr int kStageSystemFiles = 1206;     // "Standard program files..."
inline constexpr int kStageFolderItems = 1207;     // "Folder items..."
inline constexpr int kStageProgramFolders = 1208;  // "Program folders..."
inline constexpr int kStageProgramDirs = 1209;     // "Program directories..."
inline constexpr int kStageRegistry = 1210;        // "Program registry entries..."
inline constexpr int kRemovalDetails = 1211;       // "Details..."
inline constexpr int kRemovalOk = 1212;            // "OK"
// Shared-file prompt: its title and four buttons.
inline constexpr int kSharedTitle = 1300;     // "Remove Shared File?"
inline constexpr int kSharedYes = 1303;       // "&Yes"
inline constexpr int kSharedYesToAll = 1304;  // "Yes to &All"
inline constexpr int kSharedNo = 1305;        // "&No"
inline constexpr int kSharedNoToAll = 1306;   // "N&o to All"
// Details window: what follows an item that goes at the next restart instead of now.
inline constexpr int kAtRestart = 1404;  // "(deleted at the next restart)"

inline constexpr int kAll[] = {kConfirmYes,       kConfirmNo,        kStageSharedFiles,
                               kStageSystemFiles, kStageFolderItems, kStageProgramFolders,
                               kStageProgramDirs, kStageRegistry,    kRemovalDetails,
                               kRemovalOk,        kSharedTitle,      kSharedYes,
                               kSharedYesToAll,   kSharedNo,         kSharedNoToAll,
                               kAtRestart};

}  // namespace uninstall_texts
