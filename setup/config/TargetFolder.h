// The target folder as setup stores it: one spelling, whichever way it was given.
#pragma once

#include <string>

// The folder without what Windows ignores at its end: trailing backslashes (a root such as
// "C:\" keeps its one), and trailing dots and blanks of its last name, which Windows cuts off
// when it creates the folder ("C:\Games\Tally Inc." is created as "C:\Games\Tally Inc"). Stored
// this way, every path setup derives from it (the uninstaller's, the log's, the program list's)
// names what is on disk. A last name of only dots ("." or "..") is left to the full-path step.
std::string normalisedTargetFolder(std::string folder);
