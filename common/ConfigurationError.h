// A configuration that cannot drive an installation, found before anything is changed.
// Needs no <windows.h>. The entry routine reports it like the other escaped errors.
#pragma once

#include <string>
#include <utility>

#include "common/AppException.h"

class ConfigurationError : public AppException {
public:
    explicit ConfigurationError(std::string message) : message_(std::move(message)) {}
    // The whole text the user is shown.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// Setup.ini gives no application folder and no page lets the user choose one.
constexpr char kNoTargetFolderMessage[] =
    "Setup cannot continue: no target folder is set. DefaultInstallationPath in the "
    "SETUP_INFO section of Setup.ini is missing or expands to nothing.";
