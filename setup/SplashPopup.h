// The splash: a picture shown centred on the screen, without title, before the wizard starts.
#pragma once

#include <string>

#include "setup/OlePicture.h"
#include "setup/WindowBase.h"

class SplashPopup : public WindowBase {
public:
    // Loads the picture; false when it cannot be read or decoded.
    bool load(const std::string& path);
    // Creates the popup owned by owner at the picture's natural size scaled for the screen's
    // DPI (enlarged for its frame), centres it on the screen and shows it. False when the
    // window cannot be created.
    bool show(HWND owner);
    void hide();

    void onPaint() override;

private:
    OlePicture picture_;
    SIZE size_{0, 0};  // the picture as drawn
};
