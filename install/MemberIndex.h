// The member names of setup.zip, read in one walk of its central directory, so that finding a
// member costs the same for the first record and the thousandth.
#pragma once

#include <unzip.h>

#include <string>
#include <unordered_map>

// Answers exactly as unzLocateFile(zip, name, 2) would on the archive it was built from: the
// first entry of a name wins, names compare without regard to ASCII letter case, and the result
// codes and the current entry afterwards are the same, also for a damaged directory.
class MemberIndex {
public:
    // Walks the directory once from its first entry and makes the first entry current again, as
    // unzOpen left it.
    void build(unzFile zip);
    void clear();

    // Makes the member the current entry of zip; returns the unzip result code.
    int locate(unzFile zip, const char* name) const;

private:
    std::unordered_map<std::string, unz_file_pos> first_;  // folded name -> its first entry
    // False when the walk stopped at an entry it could not read rather than at the directory's
    // end: names not seen may lie beyond it, and the library's own search reports that damage.
    bool complete_ = false;
};
