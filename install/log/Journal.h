// The installation journal: every entry the installation log receives, appended to a file beside
// setup.log the moment it is added, so that an installation ended before setup.log was written
// again (a crash, a power cut, the task manager) can still be removed in full. The next run of
// setup and the uninstaller merge it into setup.log; a finished installation leaves none.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// The marks around raising a file's count in the system's list of shared files, which setup.log
// has no place for (merge leaves them out): the first is journaled before the file's entry, the
// second once the count is raised. A run ended between the two lists a file whose removal will
// lower a count the run never raised, possibly another product's last one.
std::string countingLine(const std::string& path);
std::string countedLine(const std::string& path);

// The counts the journal's run set out to raise and did not, one path per missing count, in the
// order they were meant; only for paths the journal lists as an entry (a run ended before the
// entry was journaled lists nothing that a removal would lower).
std::vector<std::string> countsNotRaised(const std::string& journalText);

// Raises, through raise, every count that the journal at journalPath says its run left
// unraised, and marks each one raised in that journal as soon as it is, so that a replay ended
// part-way and started again raises none of them twice. A journal that cannot be opened for
// writing raises nothing: without the marks the next replay would raise again.
void raiseCountsNotRaised(const std::string& journalPath,
                          const std::function<void(const std::string&)>& raise);

}  // namespace journal
