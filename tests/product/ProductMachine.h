// What the Pebrix product may touch on a machine, read as text, so that a test can compare the
// machine before an installation with the machine after its removal.
#pragma once

#include "tools/uidriver/TestFiles.h"

#include <windows.h>

#include <string>

namespace product {

// A shell folder of the running test's view (the fixtures' own).
using fixture::specialFolder;

struct MachineState {
    std::string programFiles, programs, commonPrograms, halvane, uninstallKeys, companyUser,
        sharedDlls, topKeys;

    static MachineState read();
};

// One failed expectation per part that differs, with the lines that differ.
void expectSame(const MachineState& before, const MachineState& after);

}  // namespace product
