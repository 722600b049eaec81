// Putting the translated fixed texts into a dialog.
#include "uninstall/TranslatedTexts.h"

#include "uninstall/UninstallDocument.h"

namespace uninstall {

void applyTranslatedTexts(HWND dialog, const UninstallDocument& document,
                          std::initializer_list<TranslatedControl> controls) {
    for (const TranslatedControl& c : controls) {
        const std::string text = document.fixedText(c.number);
        if (!text.empty()) ::SetDlgItemTextA(dialog, c.control, text.c_str());
    }
}

}  // namespace uninstall
