// Removing what an ended run of setup left in its staging folder.
#pragma once

#include <string>

// Deletes setup's temporaries in parent's staging folder (kStagingFolderName), then the folder
// once it is empty. A temporary that another setup still holds open stays, and with it the
// folder. Failures are ignored: what stays is tried again by the next run.
void removeStagingLeftovers(const std::string& parent);
