// Placing the temporary copy where nothing can be swapped in before it starts.
#include "uninstall/CopyPlace.h"

#include <windows.h>

#include <vector>

#include "common/NewFile.h"
#include "common/PathText.h"
#include "common/RestartFileOps.h"

namespace uninstall {

namespace {

constexpr char kCopyPrefix[] = "Del";

// The whole content of an open file, read from its start; false when it could not be read.
bool readAll(HANDLE file, std::vector<char>& bytes) {
    bytes.clear();
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    char block[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, block, sizeof block, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.insert(bytes.end(), block, block + got);
    }
}

bool sameContent(HANDLE a, HANDLE b) {
    std::vector<char> first, second;
    return readAll(a, first) && readAll(b, second) && first == second;
}

win::Handle openForReading(const std::string& path, DWORD share, DWORD flags) {
    return win::Handle(
        ::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
}

}  // namespace

PlacedCopy placeCopy(const std::string& program, const std::string& temporaryFolder) {
    PlacedCopy placed;
    std::string folder, name;
    for (int attempt = 0; attempt < 8 && folder.empty(); ++attempt) {
        const std::string candidate = kCopyPrefix + unpredictableDigits();
        // Made here, never one that was there: an existing name is drawn again.
        if (::CreateDirectoryA((temporaryFolder + candidate).c_str(), nullptr)) {
            name = candidate;
            folder = temporaryFolder + candidate;
        } else if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            return placed;
        }
    }
    if (folder.empty()) return placed;
    const std::string path = folder + "\\" + name + ".tmp";

    if (::CopyFileA(program.c_str(), path.c_str(), TRUE)) {
        // Held from now on; opened as the directory entry itself, so a link planted in the
        // moment after the copy is read as what it is and does not match.
        win::Handle copy = openForReading(path, FILE_SHARE_READ, FILE_FLAG_OPEN_REPARSE_POINT);
        const win::Handle source =
            openForReading(program, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_ATTRIBUTE_NORMAL);
        if (copy && source && sameContent(copy.get(), source.get())) {
            placed.path = path;
            placed.file = std::move(copy);
            return placed;
        }
    }
    ::DeleteFileA(path.c_str());
    ::RemoveDirectoryA(folder.c_str());
    return placed;
}

void scheduleCopyDeletion(const std::string& copyPath, const std::string& temporaryFolder) {
    moveAtRestart(copyPath, std::string());
    const std::size_t slash = pathtext::lastSeparator(copyPath);
    if (slash == std::string::npos) return;
    const std::string folder = copyPath.substr(0, slash);
    const std::string prefix = temporaryFolder + kCopyPrefix;
    // Only the folder the first start made: directly below the temporary folder, and named as
    // it names its folders. The file's deletion, scheduled first, empties it by then.
    if (folder.size() > prefix.size() &&
        ::lstrcmpiA(folder.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0 &&
        folder.find('\\', prefix.size()) == std::string::npos)
        moveAtRestart(folder, std::string());
}

}  // namespace uninstall
