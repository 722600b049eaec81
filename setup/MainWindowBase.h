// A top-level window whose destruction ends the message loop (exit code 0).
#pragma once

#include "setup/WindowBase.h"

class MainWindowBase : public WindowBase {
public:
    void onDestroy() override {
        WindowBase::onDestroy();
        ::PostQuitMessage(0);
    }
};
