// The removal dialog: six stage lines that fill with check marks while the removal thread
// works, a progress bar, and the closing text. It cannot be closed before the walk has ended.
#pragma once

#include <memory>

#include "common/ProgressControls.h"
#include "common/WinHandles.h"
#include "common/DialogHandler.h"

namespace uninstall {

class RemovalThread;
class UninstallDocument;

// Ends with CMD_UN_QUIT from "OK", which is enabled only once the walk has finished.
class RemovalDialog : public DialogHandler {
public:
    RemovalDialog(UninstallDocument& document, HWND dialog);
    ~RemovalDialog() override;
    bool onInitDialog(HWND dialog) override;
    bool onCommand(HWND dialog, unsigned id, unsigned code) override;
    void onDestroy(HWND dialog) override;

private:
    void finished();
    void waitForThread();

    UninstallDocument& document_;
    win::Bitmap checkMark_;  // shown by the six marks; freed with the dialog, when nothing paints
    std::unique_ptr<ProgressControls> progress_;  // outlives the thread, which reports to it
    std::unique_ptr<RemovalThread> thread_;
};

}  // namespace uninstall
