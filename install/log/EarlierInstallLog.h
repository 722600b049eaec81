// Carries the entries of an earlier setup.log of the same product into a new installation log.
//
// A second installation into the same folder ("install again" in the reinstall prompt) finds
// most folders and registry keys already there, so it does not record them; its setup.log would
// replace the first one, and removing the product would then leave those folders and keys behind.
// Keeping the earlier entries (as the oldest ones, below everything this run adds) lets the
// uninstaller take away everything either run created.
#pragma once

#include <string>

class InstallLog;

// earlierText is the whole earlier setup.log. Its entries of [SHAREDFILES] through [REGDLLS]
// are added to log, in the order that keeps them below this run's entries and in their earlier
// order among themselves; [COMMON] and [RUNAPPS] always come from this run. Nothing is carried
// when the earlier log names a different product (its Application_Name is not productName),
// since its entries would then remove another product's files. Returns the number of entries
// offered to the log (repeats are dropped by the log itself).
std::size_t carryOverEarlierLog(InstallLog& log, const std::string& earlierText,
                                const std::string& productName);
