// The running Windows answering the load sequence's questions: its shell folders, its Windows
// folders, the CurrentVersion key and its family.
#pragma once

#include "setup/config/SystemFolders.h"

class WindowsSystemFolders : public SystemFolders {
public:
    bool isNT() const override;
    std::string shellFolder(ShellFolder id) const override;
    std::string windowsFolder() const override;
    std::string systemFolder() const override;
    bool currentVersionText(const std::string& valueName, std::string& text) const override;
};
