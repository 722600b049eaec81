// The wizard's controller: BackgroundWindow::onCommand and the finishing actions.
//
// No page opens the next one. Each page's result comes back here as a posted message, so the
// stack unwinds completely between two pages and the page order lives in the page table.
#include "setup/BackgroundWindow.h"

#include <shellapi.h>

#include "common/ProcessStart.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/ProcessState.h"
#include "setup/RequirementCheck.h"
#include "setup/SystemRestart.h"
#include "setup/ViewerWaitThread.h"
#include "setup/WizardPages.h"
#include "setup/WizardRules.h"
#include "setup/config/SetupConfig.h"

// Drives the wizard as a chain of messages in which each step sends or posts the number of the
// next. start() leads to the first page, showPage() runs one dialog and posts its result, and a
// next or previous request asks config_ for the page to show, with PageNone turning into
// CmdFinish. finishActions() may open the readme viewer and return early; the chain then resumes
// with CmdRunApplication. finish() ends it by posting WM_CLOSE.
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
    default: {
        const int page = pageOfShowMessage(id);
        // A negative page means the id belongs to no page, and the message is dropped.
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
    // The silent test comes first, so a silent run never calls requirementCheck(). A false result
    // returns before any page is shown.
    if (!silent_ && !requirementCheck(config_, window())) return;
    ::SendMessageA(window(), showMessageOf(config_.firstPage()), 0, 0);
}

void BackgroundWindow::showPage(int page) {
    config_.setCurrentPage(page);
    const INT_PTR result = runWizardPage(page, window(), config_);
    ::PostMessageA(window(), static_cast<UINT>(result), 0, 0);
}

void BackgroundWindow::finishActions() {
    // A rehearsal goes straight to the end: neither the readme viewer nor the application is
    // started.
    if (config_.imitation()) {
        ::PostMessageA(window(), cmd::CmdFinish, 0, 0);
        return;
    }
    config_.setCurrentPage(PageEnd);
    if (config_.viewReadmeChosen()) {
        const std::string readme = config_.get("FinalReadmePathname");
        SHELLEXECUTEINFOA open{};
        open.cbSize = sizeof open;
        // Without this flag the call leaves hProcess unset, and the wait thread would have no
        // process to wait for.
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
    // Reached when no readme was chosen or the viewer could not be opened, so a failed viewer does
    // not hold back the application.
    runApplication();
}

void BackgroundWindow::runApplication() {
    config_.setCurrentPage(PageEnd);
    if (config_.runApplicationChosen()) {
        const std::string application = config_.get("Application_Pathname");
        StartOptions options;
        options.currentFolder = wizard::folderPart(application);
        startProgram(application, std::string(), options);
    }
    ::PostMessageA(window(), cmd::CmdFinish, 0, 0);
}

void BackgroundWindow::finish() {
    if (setup::restartNeeded()) {
        const std::string text = config_.message(MSG_RESTART_QUESTION);
        const std::string caption = config_.message(MSG_RESTART_CAPTION);
        if (::MessageBoxA(window(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
            requestRestart();
    }
    ::PostMessageA(window(), WM_CLOSE, 0, 0);
}
