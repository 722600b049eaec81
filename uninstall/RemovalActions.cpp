// Deleting files, folders and registry keys for the removal walk.
#include "uninstall/RemovalActions.h"

#include <windows.h>

#include <vector>

#include "common/RegKey.h"
#include "common/Registry.h"
#include "common/PathText.h"
#include "common/RestartFileOps.h"
#include "common/WinHandles.h"
#include "install/log/LogReader.h"
#include "install/log/TemporaryName.h"
#include "uninstall/PathComparison.h"
#include "uninstall/RegistryKeyLine.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

// A file or folder that is not there, or whose folder is not there, is as gone as it can be.
bool isAbsence(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The default value of an open key as text; false when it has none that is a string.
bool readDefaultString(const win::RegKey& key, std::string& text) {
    DWORD type = 0;
    std::vector<char> data;
    if (key.queryValue(nullptr, type, data) != ERROR_SUCCESS || type != REG_SZ) return false;
    // The stored string need not end in a NUL, and ends at the first one it holds.
    data.push_back('\0');
    text = data.data();
    return true;
}

// True when the log's [REGENTRY] records the key directly below HKCR named name.
bool recordsClassesKey(const LogReader& log, const std::string& name) {
    for (std::size_t i = 0; i < log.count("REGENTRY"); ++i) {
        std::string line;
        log.line("REGENTRY", i, false, line);
        const RegistryKeyLine key = parseRegistryKeyLine(line);
        if (key.classesTopLevel && !key.extensionKey && key.keyPath == name) return true;
    }
    return false;
}

// What this removal renamed aside in the application folder itself and scheduled for deletion
// at the next restart (and the folders scheduled after them): a folder that holds nothing else
// goes at the restart too. Only the removal thread touches it.
std::vector<std::string>& scheduledInPlace() {
    static std::vector<std::string> paths;
    return paths;
}

bool isScheduledInPlace(const std::string& path) {
    for (const std::string& scheduled : scheduledInPlace()) {
        if (::lstrcmpiA(scheduled.c_str(), path.c_str()) == 0) return true;
    }
    return false;
}

// The folder of a path, without the backslash; "" for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t last = pathtext::lastSeparator(path);
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

// True when the folder holds nothing but what this removal scheduled for deletion at restart.
bool holdsOnlyScheduled(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool only = true;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != ".." && !isScheduledInPlace(folder + "\\" + name)) only = false;
    } while (only && ::FindNextFileA(search, &found));
    ::FindClose(search);
    return only;
}

// The first start of a silent removal still runs from its program file while it waits for the
// result, and a running program's file cannot be deleted, but it can be renamed on its volume
// and deleted at the next restart. It goes into the temporary folder, beside the copy, so its
// folder can go now; when the temporary folder lies on another volume (where a rename cannot
// go, and a move with copying would leave the running file in place), it is renamed in its own
// folder, and that folder is scheduled for deletion at restart after it.
bool moveHeldProgramAside(const std::string& path) {
    if (!silentRun() || !samePath(path, installedProgramPath())) return false;
    const std::string ownFolder = folderOf(path);
    for (const std::string& folder : {temporaryFolder(), ownFolder}) {
        char aside[MAX_PATH + 1] = {};  // GetTempFileName writes at most MAX_PATH characters
        if (folder.empty() || ::GetTempFileNameA(folder.c_str(), "Del", 0, aside) == 0) continue;
        if (!::MoveFileExA(path.c_str(), aside, MOVEFILE_REPLACE_EXISTING)) {
            const DWORD error = ::GetLastError();
            ::DeleteFileA(aside);  // the empty file the name service made
            if (error == ERROR_NOT_SAME_DEVICE) continue;
            return false;
        }
        if (!moveAtRestart(aside, std::string())) return false;
        if (folder == ownFolder) scheduledInPlace().push_back(aside);
        return true;
    }
    return false;
}

}  // namespace

bool samePath(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return ::lstrcmpiA(comparablePath(a).c_str(), comparablePath(b).c_str()) == 0;
}

bool deleteApplicationFile(const std::string& path) {
    if (::DeleteFileA(path.c_str())) return true;
    const DWORD error = ::GetLastError();
    if (isAbsence(error)) return true;
    if (error != ERROR_ACCESS_DENIED) return moveHeldProgramAside(path);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return moveHeldProgramAside(path);
    ::SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return ::DeleteFileA(path.c_str()) != FALSE;
}

bool removeEmptyFolder(const std::string& path, std::vector<std::string>* atRestart) {
    for (const std::string& entry : folderEntries(path)) {
        const std::size_t slash = pathtext::lastSeparator(entry);
        if (!isSetupTemporaryName(entry.substr(slash + 1))) continue;
        ::SetFileAttributesA(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
        // One that another run of setup still writes is open without sharing.
        if (!::DeleteFileA(entry.c_str()) && moveAtRestart(entry, std::string()) && atRestart)
            atRestart->push_back(entry);
    }
    // A folder the user deleted, or an earlier interrupted removal took, leaves nothing behind.
    if (::RemoveDirectoryA(path.c_str()) || isAbsence(::GetLastError())) return true;
    // One that holds only the held program renamed aside goes at the restart, after it (the
    // system carries out the scheduled deletions in the order they were made).
    if (scheduledInPlace().empty() || !holdsOnlyScheduled(path) ||
        !moveAtRestart(path, std::string()))
        return false;
    scheduledInPlace().push_back(path);
    return true;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> entries;
    WIN32_FIND_DATAA found;
    win::FindHandle find(::FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!find) return entries;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") entries.push_back(folder + "\\" + name);
    } while (::FindNextFileA(find.get(), &found));
    return entries;
}

void deleteKey(const std::string& line, const LogReader& log) {
    const RegistryKeyLine key = parseRegistryKeyLine(line);
    if (!key.deletable) return;
    HKEY root = registryRootKey(key.root);
    if (root == nullptr) return;
    // The 95 family deletes whole subtrees, which would take other products' data with it.
    win::RegKey opened;
    if (opened.open(root, key.keyPath, KEY_READ) != ERROR_SUCCESS) return;
    DWORD subkeys = 0;
    if (opened.subkeyCount(subkeys) != ERROR_SUCCESS || subkeys != 0) return;
    if (key.extensionKey) {
        std::string programId;
        if (!readDefaultString(opened, programId) || programId.empty() ||
            !recordsClassesKey(log, programId))
            return;
    }
    opened.close();
    win::RegKey::deleteKey(root, key.keyPath);
}

}  // namespace uninstall
