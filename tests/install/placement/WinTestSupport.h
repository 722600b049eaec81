// Windows helpers of the placement tests: fixture archives, processes, file times, registry.
#pragma once

#include "common/FileVersionInfo.h"

#include <windows.h>

#include <string>
#include <vector>

// The folder of the test program; the fixture archives and libraries are built beside it.
inline std::string programFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

inline std::string fixture(const std::string& name) {
    return programFolder() + "\\placement_fixtures\\" + name;
}

// Runs a command line and waits for it; the exit code, or -1 when it could not start. A
// program still running after timeoutMs is ended (and reported as -2), so no test leaves one
// behind.
inline long runAndWait(const std::string& commandLine, DWORD timeoutMs = 60000) {
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        code = static_cast<DWORD>(-2);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
}

// Carries out the moves and deletions scheduled for the next restart.
inline void simulateRestart() { runAndWait("wineboot.exe -r", 120000); }

// Keeps a library loaded in another process for as long as the object lives.
class LibraryHolder {
public:
    explicit LibraryHolder(const std::string& library) {
        static int serial = 0;
        const std::string tag =
            std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
        readyName_ = "PebrixPlacementReady-" + tag;
        quitName_ = "PebrixPlacementQuit-" + tag;
        ready_ = CreateEventA(nullptr, TRUE, FALSE, readyName_.c_str());
        quit_ = CreateEventA(nullptr, TRUE, FALSE, quitName_.c_str());
        std::string commandLine = "\"" + programFolder() + "\\placement_holder.exe\" \"" + library +
                                  "\" " + readyName_ + " " + quitName_;
        std::vector<char> writable(commandLine.begin(), commandLine.end());
        writable.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            CloseHandle(process.hThread);
            process_ = process.hProcess;
            HANDLE waits[2] = {ready_, process_};
            loaded_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
        }
    }
    ~LibraryHolder() {
        release();
        CloseHandle(ready_);
        CloseHandle(quit_);
    }
    LibraryHolder(const LibraryHolder&) = delete;
    LibraryHolder& operator=(const LibraryHolder&) = delete;

    bool loaded() const { return loaded_; }
    void release() {
        if (!process_) return;
        SetEvent(quit_);
        WaitForSingleObject(process_, 30000);
        CloseHandle(process_);
        process_ = nullptr;
    }

private:
    std::string readyName_, quitName_;
    HANDLE ready_ = nullptr, quit_ = nullptr, process_ = nullptr;
    bool loaded_ = false;
};

// The file's last-write time, or with creation set its creation time; 0 when unreadable.
inline unsigned long long fileTime(const std::string& path, bool creation = false) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    const FILETIME& t = creation ? data.ftCreationTime : data.ftLastWriteTime;
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

inline unsigned long long lastWriteTime(const std::string& path) { return fileTime(path); }
inline unsigned long long creationTime(const std::string& path) { return fileTime(path, true); }

inline void setLastWriteTime(const std::string& path, unsigned long long time) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    FILETIME ft{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    SetFileTime(file, nullptr, nullptr, &ft);
    CloseHandle(file);
}

// A DOS date-time taken as local time, as 64-bit UTC file time.
inline unsigned long long dosTimeAsUtc(int year, int month, int day, int hour, int minute,
                                       int second) {
    const WORD date = static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
    const WORD time = static_cast<WORD>((hour << 11) | (minute << 5) | (second / 2));
    FILETIME local, utc;
    DosDateTimeToFileTime(date, time, &local);
    LocalFileTimeToFileTime(&local, &utc);
    return (static_cast<unsigned long long>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
}

// The build number of a test library's version 1.0.0.N; -1 without a version.
inline long versionBuild(const std::string& path) {
    const FileVersionInfo info(path);
    return info.valid() ? static_cast<long>(info.fixed().dwFileVersionLS & 0xFFFF) : -1;
}

// Names of the files directly in folder.
inline std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}
