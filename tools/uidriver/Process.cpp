// Starting a program under test inside a job, so that it and whatever it starts can be ended.
#include "DriverDetail.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace ui {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The test's environment with extra's variables replacing or added, as a CreateProcess block.
std::vector<char> environmentBlock(const Environment& extra) {
    std::vector<std::string> entries;
    if (char* strings = GetEnvironmentStringsA()) {
        for (const char* p = strings; *p; p += std::strlen(p) + 1) entries.emplace_back(p);
        FreeEnvironmentStringsA(strings);
    }
    for (const auto& [name, value] : extra) {
        // Entries like "=C:=C:\dir" have their '=' first; the name ends at the next one.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::string& e) {
                                         size_t eq = e.find('=', 1);
                                         return sameName(e.substr(0, eq), name);
                                     }),
                      entries.end());
        entries.push_back(name + "=" + value);
    }
    std::vector<char> block;
    for (const auto& e : entries) {
        block.insert(block.end(), e.begin(), e.end());
        block.push_back('\0');
    }
    block.push_back('\0');
    if (entries.empty()) block.push_back('\0');
    return block;
}

void closeHandle(HANDLE& h) {
    if (h) CloseHandle(h);
    h = nullptr;
}

// True when the job has no running process left (or there is no job).
bool jobEmpty(HANDLE job) {
    if (!job) return true;
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                   nullptr))
        return true;
    return info.ActiveProcesses == 0;
}

// Our displays have no window manager. Wine treats captioned windows as managed by one and,
// each time it hides one, waits up to 2 s for the manager to confirm: every closed dialog and
// message box would cost 2 s. Unmanaged, Wine places and frames the windows itself, as Windows
// does. Only programs started afterwards read it; a value someone set on purpose stays.
void preferUnmanagedWindows() {
    static bool done = false;
    if (done) return;
    done = true;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (RegQueryValueExA(key, "Managed", nullptr, nullptr, nullptr, nullptr) ==
        ERROR_FILE_NOT_FOUND)
        RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
}

}  // namespace

Process Process::start(const std::string& commandLine, const std::string& workingDir,
                       const Environment& extraEnv) {
    preferUnmanagedWindows();
    Process p;
    // A job with kill-on-close ends the whole tree even if the test itself dies.
    p.job_ = CreateJobObjectA(nullptr, nullptr);
    if (p.job_) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(p.job_, JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits))
            closeHandle(p.job_);
    }

    std::vector<char> env = environmentBlock(extraEnv);
    // CreateProcessA may write into the command line: it must be a modifiable copy.
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, env.data(),
                        workingDir.empty() ? nullptr : workingDir.c_str(), &si, &pi)) {
        DWORD error = GetLastError();
        throw DriverError(
            detail::lastErrorText(("CreateProcess(" + commandLine + ")").c_str(), error));
    }
    p.process_ = pi.hProcess;
    p.thread_ = pi.hThread;
    p.id_ = pi.dwProcessId;
    if (p.job_ && !AssignProcessToJobObject(p.job_, p.process_)) closeHandle(p.job_);
    ResumeThread(p.thread_);
    return p;
}

Process::~Process() { close(); }

Process::Process(Process&& other) noexcept
    : process_(other.process_), thread_(other.thread_), job_(other.job_), id_(other.id_) {
    other.process_ = other.thread_ = other.job_ = nullptr;
    other.id_ = 0;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        close();
        std::swap(process_, other.process_);
        std::swap(thread_, other.thread_);
        std::swap(job_, other.job_);
        std::swap(id_, other.id_);
    }
    return *this;
}

void Process::close() {
    if (running() || !jobEmpty(job_)) kill();
    closeHandle(thread_);
    closeHandle(process_);
    closeHandle(job_);
    id_ = 0;
}

bool Process::running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::waitForExit(Ms timeout) const {
    if (!process_) return std::nullopt;
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) return std::nullopt;
    return code;
}

bool Process::waitForInputIdle(Ms timeout) const {
    return process_ && WaitForInputIdle(process_, static_cast<DWORD>(timeout.count())) == 0;
}

std::vector<DWORD> Process::treeIds() const {
    std::vector<DWORD> ids;
    if (running()) ids.push_back(id_);
    if (job_) {
        // The list's size is fixed by the caller; 64 is far more than any test starts.
        struct {
            JOBOBJECT_BASIC_PROCESS_ID_LIST header;
            ULONG_PTR more[63];
        } list{};
        list.header.NumberOfAssignedProcesses = 64;
        if (QueryInformationJobObject(job_, JobObjectBasicProcessIdList, &list, sizeof list,
                                      nullptr))
            for (DWORD i = 0; i < list.header.NumberOfProcessIdsInList && i < 64; ++i)
                ids.push_back(static_cast<DWORD>(list.header.ProcessIdList[i]));
    }
    // Wine lists only the first process of a job, though it ends them all: follow the parent
    // links of the running processes as well.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        std::vector<PROCESSENTRY32> all;
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more;
             more = Process32Next(snapshot, &entry))
            all.push_back(entry);
        CloseHandle(snapshot);
        std::vector<DWORD> parents{id_};
        for (size_t next = 0; next < parents.size(); ++next)
            for (const auto& e : all)
                if (e.th32ParentProcessID == parents[next] && e.th32ProcessID != id_ &&
                    std::find(parents.begin(), parents.end(), e.th32ProcessID) == parents.end())
                    parents.push_back(e.th32ProcessID);
        ids.insert(ids.end(), parents.begin() + 1, parents.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool Process::waitForTreeExit(Ms timeout) const {
    // A listed id may belong to a process that has just ended: only a running one counts.
    auto stillRunning = [this](DWORD id) {
        if (id == id_) return running();
        HANDLE other = OpenProcess(SYNCHRONIZE, FALSE, id);
        if (!other) return false;
        const bool runs = WaitForSingleObject(other, 0) == WAIT_TIMEOUT;
        CloseHandle(other);
        return runs;
    };
    return waitUntil(
        [&] {
            const std::vector<DWORD> ids = treeIds();
            return std::none_of(ids.begin(), ids.end(), stillRunning);
        },
        timeout);
}

void Process::kill(UINT exitCode) {
    if (job_) TerminateJobObject(job_, exitCode);
    if (running()) TerminateProcess(process_, exitCode);
    if (process_) WaitForSingleObject(process_, 5000);
    for (int i = 0; i < 5000 / detail::kPoll.count() && !jobEmpty(job_); ++i)
        Sleep(static_cast<DWORD>(detail::kPoll.count()));
}

std::string Process::stacks() const {
    if (!running()) return "(process " + std::to_string(id_) + " has ended)\n";
    return threadStacks(id_);
}

std::string windowsPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string result = "Z:" + path;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

namespace {

std::string joined(std::string base, const std::string& relative) {
    while (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    if (relative.empty()) return base;
    std::string rel = relative;
    std::replace(rel.begin(), rel.end(), '/', '\\');
    return base + "\\" + rel;
}

std::string environmentValue(const char* name) {
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return "";
    std::string value(size, '\0');
    DWORD got = GetEnvironmentVariableA(name, value.data(), size);
    value.resize(got < size ? got : 0);
    return value;
}

// The build tree is the nearest folder above the running program that holds CMakeCache.txt.
std::string buildTreeOfThisProgram() {
    char module[MAX_PATH * 4] = {};
    DWORD n = GetModuleFileNameA(nullptr, module, sizeof module);
    std::string dir(module, n < sizeof module ? n : 0);
    for (size_t cut = dir.rfind('\\'); cut != std::string::npos; cut = dir.rfind('\\')) {
        dir.resize(cut);
        if (GetFileAttributesA((dir + "\\CMakeCache.txt").c_str()) != INVALID_FILE_ATTRIBUTES)
            return dir;
    }
    return "";
}

}  // namespace

std::string buildPath(const std::string& relative) {
    std::string root = windowsPath(environmentValue("PEBRIX_BUILD_DIR"));
    if (root.empty()) root = buildTreeOfThisProgram();
    if (root.empty())
        throw DriverError("buildPath: PEBRIX_BUILD_DIR is unset and no build tree found");
    return joined(root, relative);
}

std::string sourcePath(const std::string& relative) {
    std::string root = windowsPath(environmentValue("PEBRIX_SOURCE_DIR"));
    if (root.empty()) throw DriverError("sourcePath: PEBRIX_SOURCE_DIR is unset");
    return joined(root, relative);
}

std::string kitPath(const std::string& relative) {
    std::string root = windowsPath(environmentValue("PEBRIX_KIT_DIR"));
    if (root.empty()) throw DriverError("kitPath: PEBRIX_KIT_DIR is unset");
    return joined(root, relative);
}

std::string quoteArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    // Backslashes are literal unless they precede a quote; then each must be doubled.
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, '\\');
    out.push_back('"');
    return out;
}

}  // namespace ui
