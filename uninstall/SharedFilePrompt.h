// The question before a shared file that no other program counts any more is removed.
#pragma once

#include <windows.h>

#include <string>

namespace uninstall {

class UninstallDocument;

// Shows the prompt modally from the calling thread, owned by owner, for one full path; returns
// the pressed button's id (IDC_UN_YES, IDC_UN_NO, IDC_UN_YES_TO_ALL, IDC_UN_NO_TO_ALL), or -1
// when the prompt could not be shown.
INT_PTR askSharedFile(HWND owner, const UninstallDocument& document, const std::string& path);

}  // namespace uninstall
