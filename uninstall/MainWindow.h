// The relaunched uninstaller's hidden main window: it never shows itself, it only opens the
// confirmation and removal dialogs in turn and ends the message loop.
#pragma once

#include <windows.h>

#include <string>

#include "uninstall/UninstallDocument.h"

namespace uninstall {

extern const char kMainWindowClass[];  // "OrmBuilder"

class MainWindow {
public:
    // Creates the document and opens it on the application folder (which loads setup.log;
    // a missing log throws on, after its box).
    explicit MainWindow(const std::string& applicationFolder);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Registers the window class with the program's icons. Throws WinException "RegisterClassEx".
    static void registerClass(HICON large, HICON small);

    // Creates the (never shown) window. Throws WinException "Can't create application window".
    void create();
    HWND window() const { return window_; }
    UninstallDocument& document() { return document_; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    void onCommand(int id);

    UninstallDocument document_;
    HWND window_ = nullptr;
};

}  // namespace uninstall
