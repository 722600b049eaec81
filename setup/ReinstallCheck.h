// The check before anything is installed: is this product version installed already?
#pragma once

class SetupConfig;

// Runs only when the caller has decided it applies (not silent, EnableUninstaller). When the
// product's user-data key exists, asks: Yes starts the registered uninstaller (setup then ends),
// No installs again where the product is, Cancel leaves. True when setup goes on.
bool reinstallCheck(SetupConfig& config);

// When the list of installed programs has an entry for this product with an InstallLocation,
// makes that folder the proposed target (as /D= would), so an upgrade replaces the installed
// copy in place instead of installing a second one beside it.
void proposeInstalledLocation(SetupConfig& config);
