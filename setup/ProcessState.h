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
}  // namespace detail

inline HINSTANCE instance() { return detail::g_instance; }
inline void setInstance(HINSTANCE h) { detail::g_instance = h; }

// The one configuration; null before the entry routine has published it and after clean-up.
inline SetupConfig* config() { return detail::g_config; }
inline void setConfig(SetupConfig* c) { detail::g_config = c; }

// True once a file could only be replaced at the next restart.
inline bool restartNeeded() { return detail::g_restartNeeded.load(); }
inline void setRestartNeeded(bool needed) { detail::g_restartNeeded.store(needed); }

// The exit code of a run that completed but could not carry out every record (each is named
// in error.log).
inline constexpr int kExitCompletedWithErrors = 2;

// An error already shown to the user inside the wizard (an unreadable archive, an error that
// ended the install pass) still makes the run end with -1 after the wizard has closed normally,
// records that were not carried out with kExitCompletedWithErrors; 0 when there was none.
inline int failureExitCode() { return detail::g_failureExitCode; }
inline void setFailureExitCode(int code) { detail::g_failureExitCode = code; }

}  // namespace setup
