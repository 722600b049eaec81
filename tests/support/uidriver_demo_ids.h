// Control ids of the UI driver's demo dialog, shared by the demo and its test.
#pragma once

#define IDD_DEMO 100
#define IDC_EDIT 1001
#define IDC_COPY 1002
#define IDC_ECHO 1003
#define IDC_CHECK 1004
#define IDC_LIST 1005
#define IDC_SELECTION 1006
#define IDC_ASK 1007
#define IDC_ANSWER 1008
#define IDC_PROGRESS 1009
#define IDC_DISABLED 1010
#define IDC_HIDDEN 1011
#define IDC_CHANGES 1012
#define IDC_COMBO 1013
#define IDC_ICON_NAME 1014
#define IDC_GREETING 1015
#define IDC_FOLDER 1016
#define IDC_MARK 1017
#define IDC_CLICKS 1018
#define IDR_DEMO_MENU 200
#define IDM_MARK 2001
#define IDM_EXIT 2002
