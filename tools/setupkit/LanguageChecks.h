// Checks of the language files: each one setup may open is there, each has the sections and
// keys the switched-on pages read, and all of them have the same keys.
#pragma once

#include "tools/setupkit/Findings.h"

#include <functional>
#include <string>

class IniDocument;

namespace setupkit {

struct Package;

// checkValues is called for every language file found, to check its expansions.
void checkLanguageFiles(
    const Package& package, Findings& findings,
    const std::function<void(const std::string&, const IniDocument&)>& checkValues);

}  // namespace setupkit
