// setDialogTexts and controlText.
#include "setup/DialogTexts.h"

#include <vector>

#include "setup/SetupConfig.h"

void setDialogTexts(HWND dialog, const SetupConfig& config, const char* captionSetting,
                    std::initializer_list<ControlText> texts) {
    ::SetWindowTextA(dialog, config.get(captionSetting).c_str());
    for (const ControlText& text : texts)
        ::SetDlgItemTextA(dialog, text.id, config.get(text.setting).c_str());
}

std::string controlText(HWND dialog, int id, int maxLength) {
    std::vector<char> buffer(static_cast<std::size_t>(maxLength) + 1, '\0');
    int length = ::GetDlgItemTextA(dialog, id, buffer.data(), maxLength + 1);
    return std::string(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}
