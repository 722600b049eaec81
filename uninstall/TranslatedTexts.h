// The uninstaller's fixed dialog texts in the language chosen during setup, where setup.log
// carries them.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace uninstall {

class UninstallDocument;

struct TranslatedControl {
    int control;  // id in the dialog template
    int number;   // the text's number (install/log/UninstallTexts.h)
};

// Sets each control to its translation; a control whose text the log does not carry keeps the
// template's English.
void applyTranslatedTexts(HWND dialog, const UninstallDocument& document,
                          std::initializer_list<TranslatedControl> controls);

}  // namespace uninstall
