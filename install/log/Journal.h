// The installation journal: every entry the installation log receives, appended to a file beside
// setup.log the moment it is added, so that an installation ended before setup.log was written
// again (a crash, a power cut, the task manager) can still be removed in full. The next run of
// setup and the uninstaller merge it into setup.log; a finished installation leaves none.
#pragma once

#include <string>

namespace journal {

// The journal beside a setup.log path: the same folder, "setup.journal".
std::string pathFor(const std::string& logPath);

// One journal line, CR LF included: the section's name, "=", the text ("APPFILES=C:\a.txt").
std::string line(const std::string& section, const std::string& text);

// setup.log's text (possibly empty: none was written yet) with the journal's entries added: in
// each section the entries the log does not have yet, newest first, before the log's own (they
// were added after it was written); [COMMON] and [UNINSTALLTEXTS] from the log when it has them,
// else from the journal. A line the journal holds only in part (its CR LF missing) is left out.
// The result has the sections and order of setup.log.
std::string merge(const std::string& logText, const std::string& journalText);

}  // namespace journal
