// BackgroundWindow: creation, the splash and painting, and the wizard's controller (onCommand
// and the finishing actions).
//
// No page opens the next one. Each page's result comes back here as a posted message, so the
// stack unwinds completely between two pages and the page order lives in the page table.
#include "setup/BackgroundWindow.h"

#include <shellapi.h>

#include "common/DesktopUserStart.h"
#include "common/ErrorCarrier.h"
#include "common/ProcessStart.h"
#include "common/ScreenDpi.h"
#include "common/WinException.h"
#include "resources/setup/SetupResources.h"
#include "setup/BackgroundPainter.h"
#include "setup/Commands.h"
#include "setup/ExitCodes.h"
#include "setup/InstallRun.h"
#include "setup/ProcessState.h"
#include "setup/RequirementCheck.h"
#include "setup/SystemRestart.h"
#include "setup/ViewerWaitThread.h"
#include "setup/WizardPages.h"
#include "setup/WizardRules.h"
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
        background::paintBackground(memory.get(), width, height, config_, screenDpi());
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

void BackgroundWindow::onCommand(unsigned id, WPARAM /*w*/, LPARAM /*l*/) {
    switch (id) {
    case cmd::CmdStart: start(); return;
    case cmd::CmdNextPage:
    case cmd::CmdPrevPage: {
        const int page = id == cmd::CmdNextPage ? config_.nextPage() : config_.previousPage();
        const unsigned message = page == PageNone ? cmd::CmdFinish : showMessageOf(page);
        ::SendMessageA(window(), message, 0, 0);
        return;
    }
    case cmd::CmdFinishActions: finishActions(); return;
    case cmd::CmdRunApplication: runApplication(); return;
    case cmd::CmdFinish: finish(); return;
    case cmd::CmdInstallDone: installEnded(); return;
    default: {
        if (installRun_ && installRun_->handleProgress(id)) return;
        const int page = pageOfShowMessage(id);
        if (page >= 0) showPage(page);
        return;
    }
    }
}

void BackgroundWindow::start() {
    if (!silent_ && config_.getBool("DlgSetupWindow")) {
        ::ShowWindow(window(), SW_SHOWMAXIMIZED);
        ::UpdateWindow(window());
    }
    if (!silent_ && !requirementCheck(config_, window())) return;
    ::SendMessageA(window(), showMessageOf(config_.firstPage()), 0, 0);
}

void BackgroundWindow::showPage(int page) {
    config_.setCurrentPage(page);
    if (page == PageInstall && setup::verySilent()) {
        installWithoutWindow();
        return;
    }
    const INT_PTR result = runWizardPage(page, window(), config_);
    ::PostMessageA(window(), static_cast<UINT>(result), 0, 0);
}

void BackgroundWindow::installWithoutWindow() {
    installRun_ = std::make_unique<InstallRun>(config_, window(), nullptr, nullptr);
    if (installRun_->start()) return;  // the pass ends with CmdInstallDone
    installRun_.reset();
    setup::setFailureExitCode(exitcode::kCouldNotStart);
    ::PostMessageA(window(), cmd::CmdFinish, 0, 0);
}

void BackgroundWindow::installEnded() {
    if (!installRun_) return;
    const bool installed = installRun_->finish();
    installRun_.reset();
    ::PostMessageA(window(), installed ? cmd::CmdNextPage : cmd::CmdFinish, 0, 0);
}

void BackgroundWindow::finishActions() {
    if (config_.imitation()) {
        ::PostMessageA(window(), cmd::CmdFinish, 0, 0);
        return;
    }
    config_.setCurrentPage(PageEnd);
    if (config_.viewReadmeChosen()) {
        const std::string readme = config_.get("FinalReadmePathname");
        // Elevated, the readme is opened as the desktop's user in the program the system names
        // for it; where that cannot be done the shell opens it as before.
        if (win::Handle viewer = openAsDesktopUser(readme)) {
            viewer_ = std::make_unique<ViewerWaitThread>(window(), viewer.release());
            viewer_->start();
            return;
        }
        SHELLEXECUTEINFOA open{};
        open.cbSize = sizeof open;
        open.fMask = SEE_MASK_NOCLOSEPROCESS;
        open.lpFile = readme.c_str();
        open.nShow = SW_SHOWNORMAL;
        if (::ShellExecuteExA(&open)) {
            // The application starts only after the viewer has ended (CmdRunApplication).
            viewer_ = std::make_unique<ViewerWaitThread>(window(), open.hProcess);
            viewer_->start();
            return;
        }
    }
    runApplication();
}

win::Handle BackgroundWindow::openAsDesktopUser(const std::string& document) {
    if (!runsElevated()) return win::Handle();
    char program[MAX_PATH] = {};
    // FindExecutable answers more than 32 when it found the program.
    if (reinterpret_cast<INT_PTR>(::FindExecutableA(document.c_str(), nullptr, program)) <= 32)
        return win::Handle();
    StartOptions options;
    options.currentFolder = wizard::folderPart(document);
    options.showCommand = SW_SHOWNORMAL;
    return startAsDesktopUser(program, "\"" + std::string(program) + "\" \"" + document + "\"",
                              options);
}

void BackgroundWindow::runApplication() {
    config_.setCurrentPage(PageEnd);
    if (config_.runApplicationChosen()) {
        const std::string application = config_.get("Application_Pathname");
        StartOptions options;
        options.currentFolder = wizard::folderPart(application);
        // The user's program, not the administrator's: it runs as the desktop's user.
        options.asDesktopUser = true;
        startCommandLine(application, options);
    }
    ::PostMessageA(window(), cmd::CmdFinish, 0, 0);
}

void BackgroundWindow::finish() {
    // An unattended run never asks and never restarts: its exit code says a restart is needed.
    if (setup::restartNeeded() && !setup::unattended() && !setup::noRestart()) {
        const std::string text = config_.message(MSG_RESTART_QUESTION);
        const std::string caption = config_.message(MSG_RESTART_CAPTION);
        if (::MessageBoxA(window(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
            requestRestart();
    }
    ::PostMessageA(window(), WM_CLOSE, 0, 0);
}
