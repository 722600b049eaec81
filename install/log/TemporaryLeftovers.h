// Finding and removing the temporaries an ended run of setup left behind.
#pragma once

#include <string>
#include <vector>

// The full paths of setup's temporary files (TemporaryName.h) directly in folder.
std::vector<std::string> setupTemporariesIn(const std::string& folder);

// Deletes setup's temporaries in parent's staging folder (kStagingFolderName), then the folder
// once it is empty. A temporary that another setup still holds open stays, and with it the
// folder. Failures are ignored: what stays is tried again by the next run.
void removeStagingLeftovers(const std::string& parent);
