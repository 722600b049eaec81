// Resource, control, command and message numbers of the uninstaller, shared by its resource
// script and its code. The values are fixed: the dialog templates and the processes that start
// each other rely on them.
#pragma once

// Dialog templates.
#define IDD_UN_CONFIRM 159
#define IDD_UN_REMOVAL 146
#define IDD_UN_SHARED_FILE 167
#define IDD_UN_DETAILS 168

// Pictures and the menu of the hidden main window.
#define IDB_UN_SIDE_PICTURE 134
#define IDB_UN_CHECK_MARK 163
#define IDI_UN_PROGRAM 164
#define IDM_UN_MAIN 156

// Controls. Several templates reuse the same numbers for their own controls.
#define IDC_UN_DETAILS 1003
#define IDC_UN_DETAILS_LIST 1005
#define IDC_UN_TEXT 1009
#define IDC_UN_STAGE1 1010
#define IDC_UN_STAGE2 1011
#define IDC_UN_STAGE3 1012
#define IDC_UN_STAGE4 1013
#define IDC_UN_STAGE5 1014
#define IDC_UN_QUESTION_ICON 1015
#define IDC_UN_CHECK1 1020
#define IDC_UN_CHECK2 1021
#define IDC_UN_CHECK3 1022
#define IDC_UN_CHECK4 1023
#define IDC_UN_CHECK5 1024
#define IDC_UN_CHECK6 1025
#define IDC_UN_OK 1047
#define IDC_UN_STAGE6 1054
#define IDC_UN_YES 1059
#define IDC_UN_NO 1060
#define IDC_UN_YES_TO_ALL 1061
#define IDC_UN_NO_TO_ALL 1062
#define IDC_UN_PROGRESS 1062
#define IDC_UN_CLOSING_TEXT 1063

// Main-window messages, which double as dialog results.
#define CMD_UN_CONFIRM 1030
#define CMD_UN_REMOVE 1031
#define CMD_UN_QUIT 1032

// Stage commands from the removal thread to the removal dialog, in walk order.
#define CMD_UN_SHARED_DONE 1034
#define CMD_UN_SYSTEM_DONE 1035
#define CMD_UN_APPFILES_DONE 1036
#define CMD_UN_PROGFOLDERS_DONE 1037
#define CMD_UN_APPFOLDERS_DONE 1038
#define CMD_UN_REGISTRY_DONE 1039
#define CMD_UN_FINISHED 1040
// From the removal thread: apply its progress to the bar.
#define CMD_UN_PROGRESS 1041

// Texts of setup.log's [COMMON] section (the language file's UNINSTALL_DIALOG lines), by key.
#define TXT_UN_MAIN_TITLE 1001
#define TXT_UN_CONFIRM_TITLE 1101
#define TXT_UN_CONFIRM_QUESTION 1102
#define TXT_UN_REMOVAL_TITLE 1201
#define TXT_UN_REMOVAL_TEXT 1202
#define TXT_UN_REMOVAL_INCOMPLETE 1203
#define TXT_UN_REMOVAL_COMPLETE 1204
#define TXT_UN_SHARED_FILE_QUESTION 1302
#define TXT_UN_DETAILS_TITLE 1400
#define TXT_UN_DETAILS_CLOSE 1401
#define TXT_UN_FOLDER_NOT_REMOVED 1402
#define TXT_UN_FILE_NOT_DELETED 1403

// Menu items of menu 156; only Exit does anything.
#define IDM_UN_EXIT 32775
#define IDM_UN_UNDO 32776
#define IDM_UN_REDO 32777
#define IDM_UN_CUT 32778
#define IDM_UN_COPY 32779
#define IDM_UN_PASTE 32780
#define IDM_UN_DELETE 32781
