// BackgroundWindow: creation, the splash and painting. The controller is in
// BackgroundController.cpp.
#include "setup/BackgroundWindow.h"

#include "common/ErrorCarrier.h"
#include "common/WinException.h"
#include "setup/BackgroundPainter.h"
#include "setup/Commands.h"
#include "setup/ProcessState.h"
#include "setup/ViewerWaitThread.h"
#include "setup/config/SetupConfig.h"

namespace {
constexpr UINT_PTR kSplashTimer = 1;
constexpr UINT kSplashMilliseconds = 2000;
}  // namespace

BackgroundWindow::BackgroundWindow(SetupConfig& config)
    : config_(config), silent_(config.silent()) {}

BackgroundWindow::~BackgroundWindow() {
    // A Thread must outlive its thread. The viewer thread only waits and posts; if the viewer
    // still runs now (the run ended some other way), leave the object to the process's end.
    if (viewer_ && viewer_->wait(0) != WAIT_OBJECT_0) viewer_.release();
}

void BackgroundWindow::createWindow() {
    const std::string title = config_.get("SWWindowTitle");
    if (!create(setup::kBackgroundClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr)) {
        WinException failure("Can't create application window");
        carried::rethrowIfPending();
        throw failure;
    }
}

bool BackgroundWindow::onCreate() {
    if (silent_ || !config_.getBool("DlgSplashWindow")) {
        ::PostMessageA(window(), cmd::CmdStart, 0, 0);
        return true;
    }
    WindowBase::registerClass(setup::kSplashClassName, nullptr, nullptr);
    if (!splash_.load(config_.get("SplWBitmap_Pathname")) || !splash_.show(window())) {
        ::PostMessageA(window(), cmd::CmdStart, 0, 0);
        return true;
    }
    startTimer(kSplashTimer, kSplashMilliseconds);
    return true;
}

void BackgroundWindow::onTimer() {
    stopTimer();
    ::PostMessageA(window(), cmd::CmdStart, 0, 0);
    // Hidden, not destroyed: it stays so until the program ends.
    splash_.hide();
}

void BackgroundWindow::onSize(int width, int height) { render(width, height); }

void BackgroundWindow::render(int width, int height) {
    width_ = width;
    height_ = height;
    win::WindowDc screen(window());
    win::Bitmap picture(::CreateCompatibleBitmap(screen.get(), width, height));
    win::MemoryDc memory(::CreateCompatibleDC(screen.get()));
    if (!picture || !memory) return;
    {
        win::SelectScope select(memory.get(), picture.get());
        background::paintBackground(memory.get(), width, height, config_);
    }
    picture_ = std::move(picture);
}

void BackgroundWindow::onPaint() {
    win::PaintScope paint(window());
    if (!picture_) return;
    win::MemoryDc memory(::CreateCompatibleDC(paint.dc()));
    if (!memory) return;
    win::SelectScope select(memory.get(), picture_.get());
    ::BitBlt(paint.dc(), 0, 0, width_, height_, memory.get(), 0, 0, SRCCOPY);
}
