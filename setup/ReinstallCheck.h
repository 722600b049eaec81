// The check before anything is installed: is this product version installed already?
#pragma once

class SetupConfig;

// Runs only when the caller has decided it applies (not silent, EnableUninstaller). When the
// product's user-data key exists, asks: Yes starts the registered uninstaller (setup then ends),
// No installs again where the product is, Cancel leaves. True when setup goes on.
bool reinstallCheck(SetupConfig& config);
