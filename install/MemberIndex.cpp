// One walk of the central directory instead of one per member looked up.
#include "install/MemberIndex.h"

#include <cstring>
#include <utility>

namespace {

// unzLocateFile's search reads each entry's name into a buffer of this size (the library's
// UNZ_MAXFILENAMEINZIP, which its header does not export) and compares it as a C string; search
// names of this length or longer are refused before any entry is read.
constexpr std::size_t kNameBuffer = 256;

// Both sides folded the way minizip's case-insensitive comparison folds them: a-z to A-Z only.
std::string folded(const char* name, std::size_t length) {
    std::string key(name, length);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

}  // namespace

void MemberIndex::clear() {
    first_.clear();
    complete_ = false;
}

void MemberIndex::build(unzFile zip) {
    clear();
    int err = unzGoToFirstFile(zip);
    while (err == UNZ_OK) {
        // One byte more than the library reads, zeroed: a name that fills the buffer stays
        // terminated (and, at 256 bytes, can never equal a search name, which is shorter).
        char name[kNameBuffer + 1] = {};
        err = unzGetCurrentFileInfo(zip, nullptr, name, kNameBuffer, nullptr, 0, nullptr, 0);
        if (err != UNZ_OK) break;
        unz_file_pos position;
        err = unzGetFilePos(zip, &position);
        if (err != UNZ_OK) break;
        // An embedded NUL ends the name for the comparison, as it does in the library's search.
        first_.emplace(folded(name, std::strlen(name)), position);  // keeps an earlier entry
        err = unzGoToNextFile(zip);
    }
    complete_ = err == UNZ_END_OF_LIST_OF_FILE;
    unzGoToFirstFile(zip);
}

int MemberIndex::locate(unzFile zip, const char* name) const {
    if (std::strlen(name) >= kNameBuffer) return UNZ_PARAMERROR;
    // The library's search gives up at once when no entry is current (after it met damage).
    unz_file_pos current;
    if (unzGetFilePos(zip, &current) != UNZ_OK) return UNZ_END_OF_LIST_OF_FILE;

    const auto found = first_.find(folded(name, std::strlen(name)));
    if (found != first_.end()) {
        unz_file_pos position = found->second;
        return unzGoToFilePos(zip, &position);
    }
    // Not before the end: the current entry stays, as after a failed search.
    if (complete_) return UNZ_END_OF_LIST_OF_FILE;
    // The walk stopped at damage: let the library meet it again, with its error and the state
    // it leaves behind.
    return unzLocateFile(zip, name, 2);
}
