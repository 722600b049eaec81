// The removal dialog and its thread.
#include "uninstall/RemovalDialog.h"

#include "common/SentMessageWait.h"
#include "install/log/UninstallTexts.h"
#include "uninstall/DetailsDialog.h"
#include "uninstall/RemovalThread.h"
#include "uninstall/TextTemplate.h"
#include "uninstall/TranslatedTexts.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

const int kCheckMarks[] = {IDC_UN_CHECK1, IDC_UN_CHECK2, IDC_UN_CHECK3,
                           IDC_UN_CHECK4, IDC_UN_CHECK5, IDC_UN_CHECK6};

}  // namespace

RemovalDialog::RemovalDialog(UninstallDocument& document, HWND dialog)
    : DialogHandler(dialog), document_(document) {}

RemovalDialog::~RemovalDialog() { waitForThread(); }

bool RemovalDialog::onInitDialog(HWND dialog) {
    setCaption(document_.text(TXT_UN_REMOVAL_TITLE));
    setText(IDC_UN_TEXT,
            replaceFirst(document_.text(TXT_UN_REMOVAL_TEXT), "%1", document_.productName()));
    setText(IDC_UN_CLOSING_TEXT, std::string());
    applyTranslatedTexts(window(), document_,
                         {{IDC_UN_STAGE1, uninstall_texts::kStageSharedFiles},
                          {IDC_UN_STAGE2, uninstall_texts::kStageSystemFiles},
                          {IDC_UN_STAGE3, uninstall_texts::kStageFolderItems},
                          {IDC_UN_STAGE4, uninstall_texts::kStageProgramFolders},
                          {IDC_UN_STAGE5, uninstall_texts::kStageProgramDirs},
                          {IDC_UN_STAGE6, uninstall_texts::kStageRegistry},
                          {IDC_UN_DETAILS, uninstall_texts::kRemovalDetails},
                          {IDC_UN_OK, uninstall_texts::kRemovalOk}});
    // The template's picture keeps its grey ground; loaded again with the face colour mapped in,
    // the marks blend into the dialog whatever colour scheme is set. The template's own
    // pictures belong to the controls and are left to them.
    checkMark_.reset(static_cast<HBITMAP>(::LoadImageA(
        instance(), MAKEINTRESOURCEA(IDB_UN_CHECK_MARK), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    for (int id : kCheckMarks) {
        if (checkMark_)
            send(id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(checkMark_.get()));
        show(id, false);
    }
    enable(IDC_UN_OK, false);
    enable(IDC_UN_DETAILS, false);
    centreOnDesktop(dialog);
    progress_ = std::make_unique<ProgressControls>(window(), item(IDC_UN_PROGRESS), nullptr,
                                                   CMD_UN_PROGRESS, CMD_UN_FINISHED);
    thread_ = std::make_unique<RemovalThread>(*progress_, window(), document_);
    thread_->start();
    return true;
}

bool RemovalDialog::onCommand(HWND, unsigned id, unsigned) {
    if (progress_ && progress_->handleCommand(id)) return true;
    if (id >= CMD_UN_SHARED_DONE && id <= CMD_UN_REGISTRY_DONE) {
        show(kCheckMarks[id - CMD_UN_SHARED_DONE], true);
        return true;
    }
    switch (id) {
    case CMD_UN_FINISHED:
        if (progress_) progress_->apply();  // the bar as the walk left it
        finished();
        return true;
    case IDC_UN_DETAILS: {
        DialogFactoryFor<DetailsDialog, UninstallDocument> details(document_);
        runModalDialog(instance(), IDD_UN_DETAILS, nullptr, details);
        return true;
    }
    case IDC_UN_OK:
        waitForThread();
        end(CMD_UN_QUIT);
        return true;
    case IDCANCEL: return true;  // Esc and the close box: the dialog closes only through OK
    default: return false;
    }
}

void RemovalDialog::finished() {
    const bool leftSomething = !document_.failures().empty();
    if (leftSomething) enable(IDC_UN_DETAILS, true);
    const bool complete = !leftSomething && !(thread_ && thread_->endedThroughError());
    setText(IDC_UN_CLOSING_TEXT,
            document_.text(complete ? TXT_UN_REMOVAL_COMPLETE : TXT_UN_REMOVAL_INCOMPLETE));
    enable(IDC_UN_OK, true);
    ::SendMessageA(window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(IDC_UN_OK)), TRUE);
}

void RemovalDialog::onDestroy(HWND) { waitForThread(); }

void RemovalDialog::waitForThread() {
    if (!thread_) return;
    // The shared-file prompt, which this dialog owns, makes the system send to this thread while
    // the walk runs (a dialog ended by an error).
    waitServingSentMessages(thread_->handle());
    thread_.reset();
}

}  // namespace uninstall
