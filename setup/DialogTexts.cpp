// setDialogTexts and selectedListText.
#include "setup/DialogTexts.h"

#include <vector>

#include "setup/config/SetupConfig.h"

// Moves text between settings, controls and strings. Each configured text is fetched and handed to
// the window in one statement, so the c_str pointer stays valid during the call.
void setDialogTexts(HWND dialog, const SetupConfig& config, const char* captionSetting,
                    std::initializer_list<ControlText> texts) {
    ::SetWindowTextA(dialog, config.get(captionSetting).c_str());
    for (const ControlText& text : texts)
        ::SetDlgItemTextA(dialog, text.id, config.get(text.setting).c_str());
}

bool selectedListText(HWND list, std::string& out) {
    const LRESULT index = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return false;
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return false;
    // LB_GETTEXTLEN leaves out the terminating null, so an entry of 7 characters needs 8 bytes.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.data()));
    out.assign(text.data());
    return true;
}
