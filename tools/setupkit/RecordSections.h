// Rewriting the record sections of a Setup.ini text (Windows-1252, CR LF) and leaving every
// other byte as it was, so the packager's own sections, comments and keys survive a pack.
#pragma once

#include <string>
#include <vector>

namespace setupkit {

struct RecordSection {
    std::string name;                // without the brackets
    std::vector<std::string> lines;  // the records, without line ends
};

// The text with the lines of each named section replaced. A section runs, as setup reads
// records, from its header line to the next line that starts with '['; the blank lines that
// close it are kept. A section that is absent is appended at the end when it has records.
std::string replaceRecordSections(const std::string& ini,
                                  const std::vector<RecordSection>& sections);

}  // namespace setupkit
