// Puts configured texts into a dialog: the templates only give layout, every text a dialog
// shows comes from a setting (expanded) and is set even when that setting is empty.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

class SetupConfig;

struct ControlText {
    int id;
    const char* setting;
};

// Sets the caption from captionSetting and each control's text from its setting.
void setDialogTexts(HWND dialog, const SetupConfig& config, const char* captionSetting,
                    std::initializer_list<ControlText> texts);

// The text of a single-selection list box's selected entry; false when none is selected.
bool selectedListText(HWND list, std::string& out);
