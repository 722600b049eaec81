// The lines setup.log gets from the configuration before the install pass adds what it makes:
// [COMMON] with the product's name and the uninstaller's texts in the language in use, and
// [RUNAPPS] with the BeforeUninstall entry. setup starts its log with them, and setupkit the log
// it predicts, so both come to the same bytes.
#pragma once

#include <cstddef>

class InstallLog;
struct LoadedConfig;

// How many UNINSTALL_DIALOG lines of the language file [COMMON] carries, whatever they hold:
// the uninstaller's window texts it reads from there.
constexpr std::size_t kCommonUninstallLines = 13;

// Adds those lines to log, which is new.
void startInstallLog(const LoadedConfig& config, InstallLog& log);
