// Checks of what the installed product will be named by and will use: names with a comma or a
// trailing dot, short font descriptions, too little required disk space, and shortcuts, file-type
// commands and icons, the Finish page's program and readme and the program-list icon that no
// file record installs.
#pragma once

#include "tools/setupkit/Findings.h"

namespace setupkit {

struct Package;
struct RecordSummary;

// summary: what the records install (checkRecords).
void checkInstalledProduct(const Package& package, const RecordSummary& summary,
                           Findings& findings);

}  // namespace setupkit
