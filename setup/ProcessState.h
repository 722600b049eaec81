// The installer's process-wide state: set once by the entry routine, read from anywhere.
//
// Header-only (inline variables): a few values with one writer each, no code to link.
#pragma once

#include "install/UninstallRegistration.h"

#include <windows.h>

#include <atomic>

class SetupConfig;

namespace setup {

// Window class names of the background window and the splash.
inline constexpr const char* kBackgroundClassName = "OrmSetup";
inline constexpr const char* kSplashClassName = "OrmSetupSplash";

// The installer's own version, recorded in the registry by the uninstaller registration.
inline constexpr const char* kSetupVersion = kInstallerVersion;

namespace detail {
inline HINSTANCE g_instance = nullptr;
inline SetupConfig* g_config = nullptr;
// Set by the Install page from the ended pass, read by the finishing step.
inline std::atomic<bool> g_restartNeeded{false};
inline int g_failureExitCode = 0;
inline bool g_unattended = false;
inline bool g_verySilent = false;
inline bool g_noRestart = false;
inline bool g_cancelled = false;
inline bool g_installStarted = false;
inline std::atomic<long> g_recordFailures{0};
}  // namespace detail

inline HINSTANCE instance() { return detail::g_instance; }
inline void setInstance(HINSTANCE h) { detail::g_instance = h; }

// The one configuration; null before the entry routine has published it and after clean-up.
inline SetupConfig* config() { return detail::g_config; }
inline void setConfig(SetupConfig* c) { detail::g_config = c; }

// True once a file could only be replaced at the next restart.
inline bool restartNeeded() { return detail::g_restartNeeded.load(); }
inline void setRestartNeeded(bool needed) { detail::g_restartNeeded.store(needed); }

// The exit code of a run with the wizard that completed but could not carry out every record
// (each is named in error.log); an unattended run has its own codes (setup/ExitCodes.h).
inline constexpr int kExitCompletedWithErrors = 2;

// The exit code of an error already reported inside the wizard (an unreadable archive, an error
// that ended the install pass), for the end of a run whose wizard closed normally: -1 after its
// box, the unattended code otherwise; 0 when there was none.
inline int failureExitCode() { return detail::g_failureExitCode; }
inline void setFailureExitCode(int code) { detail::g_failureExitCode = code; }

// The command line's /S or /VERYSILENT: no box may wait for an answer, errors go to the run log
// and the exit code tells what happened (setup/ExitCodes.h). Set before the configuration loads.
inline bool unattended() { return detail::g_unattended; }
// /VERYSILENT: no window at all, and the records are not paced for a watcher.
inline bool verySilent() { return detail::g_verySilent; }
// /NORESTART: the restart question is never asked.
inline bool noRestart() { return detail::g_noRestart; }
inline void setRunMode(bool unattended, bool verySilent, bool noRestart) {
    detail::g_unattended = unattended || verySilent;
    detail::g_verySilent = verySilent;
    detail::g_noRestart = noRestart;
}

// True once the user confirmed leaving the wizard (Exit Setup).
inline bool cancelled() { return detail::g_cancelled; }
inline void setCancelled() { detail::g_cancelled = true; }

// True once the install pass has started: from then on an error leaves a partial installation.
inline bool installStarted() { return detail::g_installStarted; }
inline void setInstallStarted() { detail::g_installStarted = true; }

// The records of the install pass that were not carried out, each listed in error.log.
inline long recordFailures() { return detail::g_recordFailures.load(); }
inline void addRecordFailures(long count) { detail::g_recordFailures += count; }

}  // namespace setup
