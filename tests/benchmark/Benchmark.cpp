// The Windows half of the on-demand benchmark (run_benchmark.py drives it; see README.md). Each
// command measures one thing and prints one line of "name=value" figures:
//   setup SETUP_FOLDER APP_FOLDER     setup.exe's silent run, started as a user starts it
//   bare ARCHIVE TARGET               a bare minizip loop in a process of its own, likewise
//   uninstall APP_FOLDER              the uninstaller's removal walk, from Yes to its OK button
//   delete FOLDER                     a bare delete loop over the same kind of tree
//   lookup ARCHIVE...                 SetupArchive's open and member lookups, per member
//   program FOLDER TARGET COMMAND...  any other program's run (the comparison installer and its
//                                     uninstaller), timed like setup's
//   window FOLDER COMMAND...          from a program's start to its first visible window
//   hold READY_FILE                   a window held open until "release"; see holdWindow
//   release                           ends the held window
// Times are seconds. "first" is when the first file under the target was complete, from the
// moment the program was started (Wine reports a file's change time as the host's ctime).
#include "common/WinHandles.h"
#include "install/SetupArchive.h"
#include "UiDriver.h"
#include "uninstall/UninstallIds.h"

#include <unzip.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

unsigned long long now100ns() {
    FILETIME time;
    GetSystemTimeAsFileTime(&time);
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// NtQueryInformationFile's basic information: its ChangeTime is the host's ctime under Wine,
// which SetFileTime and the final rename both renew, so it says when a file was done.
struct BasicInformation {
    LARGE_INTEGER creation, lastAccess, lastWrite, change;
    ULONG attributes;
};
using QueryFile = LONG(WINAPI*)(HANDLE, PVOID, PVOID, ULONG, ULONG);

unsigned long long changeTime(const std::string& path) {
    static const auto query = reinterpret_cast<QueryFile>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BasicInformation info{};
    char status[16];
    const LONG result = query(file, status, &info, sizeof info, 4 /* FileBasicInformation */);
    CloseHandle(file);
    return result == 0 ? static_cast<unsigned long long>(info.change.QuadPart) : 0;
}

// Files below folder (recursively), and the folders deepest first.
void listTree(const std::string& folder, std::vector<std::string>& files,
              std::vector<std::string>& folders) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            listTree(path, files, folders);
        else
            files.push_back(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    folders.push_back(folder);
}

double firstFileAfter(const std::string& folder, unsigned long long start) {
    std::vector<std::string> files, folders;
    listTree(folder, files, folders);
    unsigned long long first = ~0ull;
    for (const std::string& f : files) {
        const unsigned long long t = changeTime(f);
        if (t != 0) first = std::min(first, t);
    }
    return first == ~0ull || first < start ? -1.0 : (first - start) / 1e7;
}

int runAndWait(const std::string& commandLine, const std::string& folder) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::string selfPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The command line of a program and its arguments, each quoted where it needs it.
std::string commandLineOf(int count, char** words) {
    std::string line;
    for (int i = 0; i < count; ++i) line += (i ? " " : "") + ui::quoteArgument(words[i]);
    return line;
}

// Times a program from its start to its end, and when its first file was done.
int timedRun(const std::string& commandLine, const std::string& folder, const std::string& target) {
    const unsigned long long start100ns = now100ns();
    const auto start = Clock::now();
    const int code = runAndWait(commandLine, folder);
    const double wall = seconds(start, Clock::now());
    std::printf("wall=%.4f first=%.4f exit=%d\n", wall, firstFileAfter(target, start100ns), code);
    return code == 0 ? 0 : 1;
}

void makeFoldersFor(const std::string& path) {
    for (std::size_t p = path.find('\\', 3); p != std::string::npos; p = path.find('\\', p + 1))
        CreateDirectoryA(path.substr(0, p).c_str(), nullptr);
}

// Everything an extractor must do and nothing else: walk the entries in archive order, write
// each, set its time.
int bareLoop(const std::string& archive, const std::string& target) {
    unzFile zip = unzOpen(archive.c_str());
    if (!zip) return 2;
    std::vector<char> buffer(SetupArchive::kBufferSize);
    CreateDirectoryA(target.c_str(), nullptr);
    int status = 0;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return 3;
        std::string path = target + "\\" + name;
        std::replace(path.begin(), path.end(), '/', '\\');
        makeFoldersFor(path);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE || unzOpenCurrentFile(zip) != UNZ_OK) return 4;
        for (int got; (got = unzReadCurrentFile(zip, buffer.data(), buffer.size())) > 0;) {
            DWORD written;
            WriteFile(file, buffer.data(), static_cast<DWORD>(got), &written, nullptr);
        }
        FILETIME local, utc;
        DosDateTimeToFileTime(HIWORD(info.dosDate), LOWORD(info.dosDate), &local);
        LocalFileTimeToFileTime(&local, &utc);
        SetFileTime(file, &utc, nullptr, &utc);
        CloseHandle(file);
        if (unzCloseCurrentFile(zip) != UNZ_OK) status = 5;
    }
    unzClose(zip);
    return status;
}

// The value of a numbered text in setup.log's [COMMON] section.
std::string logText(const std::string& log, const std::string& number) {
    const std::string key = "\r\n" + number + "=";
    const std::size_t at = log.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size();
    return log.substr(from, log.find('\r', from) - from);
}

std::size_t sectionLines(const std::string& log, const std::string& section) {
    const std::size_t at = log.find("[" + section + "]\r\n");
    if (at == std::string::npos) return 0;
    std::size_t count = 0;
    for (std::size_t p = log.find("\r\n", at) + 2; p < log.size() && log[p] != '[';
         p = log.find("\r\n", p) + 2) {
        if (log.find("\r\n", p) == std::string::npos) break;
        ++count;
    }
    return count;
}

int removal(const std::string& appFolder) {
    std::ifstream in(appFolder + "\\setup.log", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string log = bytes.str();
    const std::size_t keys = sectionLines(log, "REGENTRY");
    const std::size_t lines = sectionLines(log, "APPFILES") + sectionLines(log, "APPDIR");

    ui::Process first =
        ui::Process::start(ui::quoteArgument(appFolder + "\\uninstall.exe"), appFolder);
    HWND confirm =
        ui::waitForDialog(logText(log, std::to_string(TXT_UN_CONFIRM_TITLE)), 0, ui::Ms(60000));
    if (!confirm) return 2;
    ui::clickButton(confirm, IDC_UN_YES);
    const auto start = Clock::now();
    HWND walk =
        ui::waitForDialog(logText(log, std::to_string(TXT_UN_REMOVAL_TITLE)), 0, ui::Ms(60000));
    if (!walk || !ui::waitForEnabled(walk, IDC_UN_OK, true, ui::Ms(600000))) return 3;
    const double wall = seconds(start, Clock::now());
    ui::clickButton(walk, IDC_UN_OK);
    ui::waitUntil([&] { return first.treeIds().empty(); }, ui::Ms(60000));
    // 200 ms after each of the six stages and after every registry key.
    std::printf("wall=%.4f pacing=%.4f lines=%zu\n", wall, 0.2 * (6 + keys), lines);
    return 0;
}

int deleteLoop(const std::string& folder) {
    std::vector<std::string> files, folders;
    listTree(folder, files, folders);
    const auto start = Clock::now();
    for (const std::string& f : files) DeleteFileA(f.c_str());
    for (const std::string& d : folders) RemoveDirectoryA(d.c_str());
    std::printf("wall=%.4f lines=%zu\n", seconds(start, Clock::now()),
                files.size() + folders.size());
    return 0;
}

std::vector<std::string> memberNames(const std::string& archive) {
    std::vector<std::string> names;
    unzFile zip = unzOpen(archive.c_str());
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[512];
        unzGetCurrentFileInfo(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names.push_back(name);
    }
    unzClose(zip);
    return names;
}

// Setup looks members up in its records' order, which need not be the archive's: backwards
// here, the worst order for a search from the first entry.
int lookups(int count, char** archives) {
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> names = memberNames(archives[i]);
        const auto start = Clock::now();
        SetupArchive archive;
        archive.open(archives[i]);
        const auto opened = Clock::now();
        std::size_t found = 0;
        for (auto name = names.rbegin(); name != names.rend(); ++name)
            found += archive.locate(*name);
        const auto end = Clock::now();
        std::printf("members=%zu found=%zu open=%.6f per_member=%.9f\n", names.size(), found,
                    seconds(start, opened), seconds(opened, end) / names.size());
    }
    return 0;
}

const char* const kReleaseEvent = "PebrixBenchmarkRelease";

// Wine's desktop process quits a few seconds after the session's last window closes, and the
// next program that makes a window pays for starting it again (0.09 -> 0.19 s a start): a
// window of this process keeps it up from before the first round to after the last. The ready
// file is written once the window exists, so the rounds start only then.
int holdWindow(const std::string& readyFile) {
    win::Handle release(CreateEventA(nullptr, TRUE, FALSE, kReleaseEvent));
    if (!release) return 1;
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "benchmark", WS_POPUP | WS_VISIBLE, 0,
                                  0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!window) return 1;
    std::ofstream(readyFile) << "ready\n";
    const HANDLE wakers[] = {release.get()};
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, wakers, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    DestroyWindow(window);
    return 0;
}

int releaseWindow() {
    win::Handle release(OpenEventA(EVENT_MODIFY_STATE, FALSE, kReleaseEvent));
    if (!release || !SetEvent(release.get())) return 1;
    std::printf("released=1\n");
    return 0;
}

// From a program's start to its first visible top-level window, as the user sees it come up;
// the program is ended then. Polled every millisecond: the figure is about a tenth of a second.
int firstWindow(const std::string& folder, const std::string& commandLine) {
    const auto start = Clock::now();
    ui::Process program = ui::Process::start(commandLine, folder);
    const auto deadline = start + std::chrono::seconds(60);
    while (ui::topLevelWindows(program.id()).empty()) {
        if (!program.running() || Clock::now() > deadline) return 2;
        Sleep(1);
    }
    const double wall = seconds(start, Clock::now());
    program.kill();
    std::printf("wall=%.4f\n", wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "setup" && argc == 4)
            return timedRun(ui::quoteArgument(std::string(argv[2]) + "\\setup.exe"), argv[2],
                            argv[3]);
        if (command == "bare" && argc == 4)
            return timedRun(ui::quoteArgument(selfPath()) + " bare-child " +
                                ui::quoteArgument(argv[2]) + " " + ui::quoteArgument(argv[3]),
                            "", argv[3]);
        if (command == "bare-child" && argc == 4) return bareLoop(argv[2], argv[3]);
        if (command == "uninstall" && argc == 3) return removal(argv[2]);
        if (command == "delete" && argc == 3) return deleteLoop(argv[2]);
        if (command == "lookup" && argc > 2) return lookups(argc - 2, argv + 2);
        if (command == "program" && argc > 4)
            return timedRun(commandLineOf(argc - 4, argv + 4), argv[2], argv[3]);
        if (command == "window" && argc > 3)
            return firstWindow(argv[2], commandLineOf(argc - 3, argv + 3));
        if (command == "hold" && argc == 3) return holdWindow(argv[2]);
        if (command == "release" && argc == 2) return releaseWindow();
    } catch (const std::exception& e) {
        std::printf("error=%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see the head of Benchmark.cpp\n");
    return 2;
}
