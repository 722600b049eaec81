// The details of the product's entry in the list of installed programs, gathered at the end of
// the install pass from the configuration and from what the pass placed.
#pragma once

#include "install/UninstallRegistration.h"

class InstallLog;
class SetupConfig;

// Version, publisher and folder from the configuration; the icon from [SETUP_INFO] DisplayIcon
// when Setup.ini names one, else the target of the first shell-link record; the size from the
// files the log lists as placed (application, shared and system files), as they are on disk.
ProgramListDetails gatherProgramListDetails(const SetupConfig& configuration,
                                            const InstallLog& log);
