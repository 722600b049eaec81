// Replacing and deleting in-use files at the next restart.
#include "common/RestartFileOps.h"

#include "common/PathText.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/FileSystem.h"
#include "common/ModuleFileName.h"
#include "common/RestartText.h"
#include "common/WinHandles.h"
#include "common/WindowsVersion.h"

namespace {

// The 95 family carries out WinInit.Ini before long names are available, so a path that exists
// is written by its short name; a path that does not exist yet has none.
std::string shortNameIfExists(const std::string& path) {
    if (!win::pathExists(path)) return path;
    DWORD needed = ::GetShortPathNameA(path.c_str(), nullptr, 0);
    if (needed == 0) return path;
    std::vector<char> buffer(needed + 1);
    DWORD n = ::GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return path;
    return std::string(buffer.data(), n);
}

enum class WinInitResult { Written, NotOpened, NotWritten };

WinInitResult writeWinInitEntry(const std::string& source, const std::string& destination) {
    std::string left = destination.empty() ? std::string() : shortNameIfExists(destination);
    std::string entry = winInitEntry(left, shortNameIfExists(source));
    std::string path = windowsDirectory() + "\\WinInit.Ini";

    // No sharing: Windows and other installers must not see the file half rewritten.
    win::Handle file(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return WinInitResult::NotOpened;
    DWORD size = ::GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE) return WinInitResult::NotWritten;

    // Room for the entry, the header and the line end a last line may lack.
    DWORD room = size + static_cast<DWORD>(entry.size()) + 10 + 2;
    DWORD newSize = 0;
    {
        win::Handle mapping(
            ::CreateFileMappingA(file.get(), nullptr, PAGE_READWRITE, 0, room, nullptr));
        if (!mapping) return WinInitResult::NotWritten;
        win::MappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, room));
        if (!view) return WinInitResult::NotWritten;
        char* text = static_cast<char*>(view.get());
        std::string updated = insertWinInitEntry(std::string(text, size), entry);
        std::memcpy(text, updated.data(), updated.size());
        newSize = static_cast<DWORD>(updated.size());
    }
    // Mapping the file grew it to the mapped size: cut it back to the text's end, which only
    // works once the view and the mapping are gone.
    ::SetFilePointer(file.get(), static_cast<LONG>(newSize), nullptr, FILE_BEGIN);
    ::SetEndOfFile(file.get());
    return WinInitResult::Written;
}

// A delayed move that replaces what is at the destination by then; without
// MOVEFILE_REPLACE_EXISTING the system drops the move at restart when the destination exists,
// which is always so for a file that was in use.
bool scheduleReplacement(const std::string& source, const std::string& destination) {
    return ::MoveFileExA(source.c_str(), destination.c_str(),
                         MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// A copy of source made new beside destination, written through the handle that created it and
// flushed, so that a rename can put it in place whole. The name has setup's temporary form
// (~st....tmp), which the next run and the uninstaller remove when an ended run left it.
bool copyBeside(const std::string& source, const std::string& destination, std::string& name) {
    const std::size_t slash = pathtext::lastSeparator(destination);
    const std::string folder =
        slash == std::string::npos ? std::string(".") : destination.substr(0, slash);
    win::Handle in(::CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in) return false;
    win::Handle out;
    const unsigned start = (::GetTickCount() ^ (::GetCurrentThreadId() << 8)) & 0xFFFF;
    for (unsigned i = 0; i <= 0xFFFF && !out; ++i) {
        const unsigned number = (start + i) & 0xFFFF;
        if (number == 0) continue;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", number);
        name = folder + "\\~st" + digits + ".tmp";
        // Made new, never opened if it exists: a planted name is passed over.
        out.reset(::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (!out) return false;
    std::vector<char> buffer(1 << 16);
    bool complete = true;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                        nullptr)) {
            complete = false;
            break;
        }
        if (got == 0) break;
        DWORD written = 0;
        if (!::WriteFile(out.get(), buffer.data(), got, &written, nullptr) || written != got) {
            complete = false;
            break;
        }
    }
    FILETIME created, lastWrite;
    if (complete && ::GetFileTime(in.get(), &created, nullptr, &lastWrite))
        ::SetFileTime(out.get(), &created, nullptr, &lastWrite);
    if (complete && !::FlushFileBuffers(out.get())) complete = false;
    if (!::CloseHandle(out.release())) complete = false;
    if (!complete) ::DeleteFileA(name.c_str());
    return complete;
}

}  // namespace

bool replaceInUseNT(const std::string& source, const std::string& destination, bool* replacedNow) {
    if (replacedNow) *replacedNow = false;
    std::string spare;
    // Without "dll" in the file name there is no spare name: straight to the scheduled move.
    if (!spareName(destination, 1).empty()) {
        for (int number = 1; number <= 998; ++number) {
            spare = spareName(destination, number);
            if (!win::pathExists(spare)) break;
        }
        // The new content is complete beside the destination before anything is renamed, so
        // an end at any moment leaves the installed file whole: the old one in place, or the
        // old one under the spare name and the new one in place, never a file cut short.
        std::string beside;
        if (copyBeside(source, destination, beside)) {
            if (::MoveFileExA(destination.c_str(), spare.c_str(), MOVEFILE_COPY_ALLOWED)) {
                if (::MoveFileExA(beside.c_str(), destination.c_str(), 0)) {
                    ::MoveFileExA(spare.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
                    if (replacedNow) *replacedNow = true;
                    return true;
                }
                ::MoveFileExA(spare.c_str(), destination.c_str(), 0);  // put the old one back
            }
            ::DeleteFileA(beside.c_str());
        }
    }
    return scheduleReplacement(source, destination);
}

bool addWinInitRename(const std::string& source, const std::string& destination) {
    // A WinInit.Ini that cannot be opened counts as done: there is no other way on this family.
    return writeWinInitEntry(source, destination) != WinInitResult::NotWritten;
}

bool moveAtRestart(const std::string& source, const std::string& destination) {
    if (::MoveFileExA(source.c_str(), destination.empty() ? nullptr : destination.c_str(),
                      MOVEFILE_DELAY_UNTIL_REBOOT))
        return true;
    // The NT family never reads WinInit.Ini: an entry there would report a move that never
    // happens (a limited user, whom the system refuses the delayed move, would be told all
    // was removed). Only the 95 family, where the delayed move does not exist, takes it.
    if (WindowsVersion().isNT()) return false;
    return writeWinInitEntry(source, destination) == WinInitResult::Written;
}

bool deleteNowOrAtRestart(const std::string& path) {
    if (::DeleteFileA(path.c_str())) return true;
    WindowsVersion version;
    if (version.isNT())
        return ::MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
    if (version.is9x()) return addWinInitRename(path, std::string());
    return false;
}
