// The background window: paints the configured full-screen background, runs the splash, and
// carries the wizard's controller. It exists in every run, visible or not, because it owns the
// wizard's dialogs; destroying it ends the message loop.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/WinHandles.h"
#include "setup/MainWindowBase.h"
#include "setup/SplashPopup.h"

class InstallRun;
class SetupConfig;
class ViewerWaitThread;

class BackgroundWindow : public MainWindowBase {
public:
    explicit BackgroundWindow(SetupConfig& config);
    ~BackgroundWindow() override;

    // Creates the (hidden) window; its creation starts the splash and, through it, the wizard.
    // Throws WinException "Can't create application window", or what onCreate raised.
    void createWindow();

    bool onCreate() override;
    void onSize(int width, int height) override;
    void onEraseBackground() override {}
    void onPaint() override;
    void onCommand(unsigned id, WPARAM w, LPARAM l) override;
    void onTimer() override;

    // Renders the whole background for a client area of width x height into a new off-screen
    // bitmap, which replaces the old one.
    void render(int width, int height);

private:
    // The controller's steps.
    void start();
    void showPage(int page);
    // /VERYSILENT: the install pass runs with no window but this hidden one.
    void installWithoutWindow();
    void installEnded();
    void finishActions();
    // The viewer of document started as the desktop's user when setup runs elevated; empty
    // when setup is not elevated or that cannot be done.
    static win::Handle openAsDesktopUser(const std::string& document);
    void runApplication();
    void finish();

    SetupConfig& config_;
    bool silent_;
    SplashPopup splash_;
    std::unique_ptr<ViewerWaitThread> viewer_;
    std::unique_ptr<InstallRun> installRun_;  // only while a pass runs without a window
    win::Bitmap picture_;
    int width_ = 0;
    int height_ = 0;
};
