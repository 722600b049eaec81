// PageHandler: the pieces every page uses.
#include "setup/PageHandler.h"

#include <cstdio>
#include <memory>

#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/ExitSetupDialog.h"
#include "setup/config/SetupConfig.h"

// Gives the pages their picture, button results and file reading. A picture attached during
// initialisation is detached here, on WM_DESTROY, while the control still exists and before the
// handler that holds it is deleted.
void PageHandler::onDestroy(HWND /*dialog*/) { picture_.detach(); }

void PageHandler::attachPicture() {
    picture_.attach(item(IDC_PICTURE), config().get("CustomDlgBitmap_Pathname"));
}

bool PageHandler::standardCommand(unsigned id) {
    switch (id) {
    case IDC_NEXT: end(cmd::CmdNextPage); return true;
    case IDC_BACK: end(cmd::CmdPrevPage); return true;
    case IDCANCEL: cancelPage(); return true;
    default: return false;
    }
}

void PageHandler::cancelPage() {
    if (confirmExit(window(), config())) end(cmd::CmdFinish);
}

std::string readTextFile(const std::string& path) {
    std::string text;
    if (path.empty()) return text;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return text;
    // An int, not a char, so that a 0xFF byte (255) stays distinct from EOF, which is negative.
    int c;
    while ((c = std::fgetc(file.get())) != EOF) text.push_back(static_cast<char>(c));
    return text;
}
