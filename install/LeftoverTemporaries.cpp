// Removing temporaries an ended run of setup left behind.
#include "install/LeftoverTemporaries.h"

#include "common/PathText.h"

#include "common/ModuleFileName.h"
#include "common/RegKey.h"
#include "common/WinHandles.h"
#include "install/log/TemporaryLeftovers.h"

#include <windows.h>

#include <vector>

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The NT family's list of moves for the next restart, as one text (its NULs kept).
std::string pendingRenames() {
    win::RegKey key;
    if (key.open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager",
                 KEY_QUERY_VALUE) != ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    std::vector<char> data;
    if (key.queryValue("PendingFileRenameOperations", type, data) != ERROR_SUCCESS) return {};
    return std::string(data.data(), data.size());
}

// The 95 family's list: WinInit.Ini, which names existing files by their short names.
std::string winInitText() {
    win::Handle file(CreateFileA((windowsDirectory() + "\\WinInit.Ini").c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), block, sizeof block, &got, nullptr) && got > 0)
        text.append(block, got);
    return text;
}

std::string shortName(const std::string& path) {
    char name[MAX_PATH];
    const DWORD length = GetShortPathNameA(path.c_str(), name, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(name, length) : path;
}

}  // namespace

void LeftoverTemporaries::removeFrom(const std::string& folder) {
    std::string base = folder;
    if (pathtext::endsWithSeparator(base)) base.pop_back();
    if (base.empty() || !seen_.insert(upper(base)).second) return;

    const std::vector<std::string> leftovers = setupTemporariesIn(base);
    for (const std::string& path : leftovers) {
        // A file another setup is writing is open without sharing: deleting it fails.
        if (!waitsForRestart(path)) DeleteFileA(path.c_str());
    }
}

bool LeftoverTemporaries::waitsForRestart(const std::string& path) {
    if (!pendingRead_) {
        pending_ = upper(pendingRenames() + '\n' + winInitText());
        pendingRead_ = true;
    }
    // Named anywhere in the lists counts: keeping a stray temporary costs little, losing the
    // source of a replacement leaves the old file in place for good.
    return pending_.find(upper(path)) != std::string::npos ||
           pending_.find(upper(shortName(path))) != std::string::npos;
}
