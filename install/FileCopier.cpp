// Replacing installed files by rename, with the restart-time fallbacks for files in use.
#include "install/FileCopier.h"

#include "common/RestartFileOps.h"
#include "common/WindowsVersion.h"
#include "install/log/ReplaceFile.h"

#include <windows.h>

namespace {

bool mayBeInUse(DWORD error) {
    // A loaded library reports a sharing violation rather than access denied; renaming over it
    // reports access denied.
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

}  // namespace

FileCopier::Outcome FileCopier::replace(const std::string& source, const std::string& destination) {
    if (replaceFile(source, destination)) return Outcome::Replaced;
    if (!mayBeInUse(GetLastError())) return Outcome::Failed;

    const DWORD attributes = GetFileAttributesA(destination.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(destination.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (replaceFile(source, destination)) return Outcome::Replaced;
    const DWORD error = GetLastError();

    const WindowsVersion version;
    if (version.isNT()) {
        if (!mayBeInUse(error)) return Outcome::Failed;
        bool replacedNow = false;
        if (!replaceInUseNT(source, destination, &replacedNow)) return Outcome::Failed;
        restartNeeded_ = true;
        if (replacedNow) {
            // The file in use was renamed aside (it goes at the restart) and a copy of the
            // source put in its place: the source is not needed any more.
            DeleteFileA(source.c_str());
            return Outcome::Replaced;
        }
        // source -> destination is scheduled, so the source must still exist at the restart;
        // deleting it at the restart, after that move, leaves nothing behind if the move fails.
        MoveFileExA(source.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        return Outcome::AtRestart;
    }
    if (version.is9x()) {
        addWinInitRename(source, destination);
        return Outcome::AtRestart;
    }
    return Outcome::Failed;
}
