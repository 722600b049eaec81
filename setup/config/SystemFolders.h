// What the load sequence asks of the system it installs on: the shell folders, the Windows
// folders, two registry texts and the family. setup asks the running Windows
// (setup/config/WindowsSystemFolders.h); setupkit on Linux answers for a typical Windows.
#pragma once

#include <string>

// The standard shell folder identifiers the folder variables are made of (the system's own
// numbers, so the Windows answer passes them on unchanged).
enum class ShellFolder : int {
    Desktop = 0,
    Programs = 2,
    StartUp = 7,
    StartMenu = 11,
    CommonStartMenu = 22,
    CommonPrograms = 23,
    CommonStartUp = 24,
    CommonDesktop = 25,
};

class SystemFolders {
public:
    virtual ~SystemFolders() = default;

    // True on the NT family, whose all-users folders the Common variables name.
    virtual bool isNT() const = 0;
    // The folder's file-system path; empty when the system cannot supply it.
    virtual std::string shellFolder(ShellFolder id) const = 0;
    virtual std::string windowsFolder() const = 0;
    virtual std::string systemFolder() const = 0;
    // A text value of HKLM\Software\Microsoft\Windows\CurrentVersion ("ProgramFilesDir"); false,
    // with text untouched, when it cannot be read as text.
    virtual bool currentVersionText(const std::string& valueName, std::string& text) const = 0;
};
