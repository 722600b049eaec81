// Temporary folders, whole-file reads and writes, shell folders and folder snapshots for tests.
#include "TestFiles.h"

#include "common/PathText.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <stdexcept>

namespace fixture {
namespace {

std::string errorText(const std::string& what, DWORD error) {
    return what + " failed, error " + std::to_string(error);
}

// Walked by character, so a name with a double-byte character ending in 0x5C stays whole.
std::string parentOf(const std::string& path) {
    // Dropping one character before the name removes the separator: for "C:\dir\a.txt" the name
    // starts at 7, which gives "C:\dir". A bare name gives "".
    const size_t start = pathtext::fileNameStart(path);
    return start == 0 ? "" : path.substr(0, start - 1);
}

std::string slashesTurned(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Walks depth first and adds one line per entry, with paths relative to root. A folder ends in
// "/", which no Windows name can contain, so it can't be mistaken for a file; a file is followed
// by its size. For example, "sub/" and then "sub\a.txt 5". A folder that can't be listed adds no
// lines for its contents.
void collect(const std::string& root, const std::string& relative,
             std::vector<std::string>& lines) {
    std::string folder = relative.empty() ? root : root + "\\" + relative;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        std::string rel = relative.empty() ? name : relative + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines.push_back(rel + "/");
            collect(root, rel, lines);
        } else {
            // The size comes in two 32-bit halves; widening before the shift keeps the high one.
            // High 1 and low 5 give 4294967301.
            unsigned long long size =
                (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            lines.push_back(rel + " " + std::to_string(size));
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1] = {};
    DWORD n = GetTempPathA(sizeof temp, temp);
    // A result above MAX_PATH is the size the buffer would need, and the buffer then holds no
    // usable path.
    if (n == 0 || n > MAX_PATH) throw std::runtime_error(errorText("GetTempPath", GetLastError()));
    std::string base(temp, n);
    if (base.back() != '\\') base += '\\';
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates programs running at once, the counter separates folders within
        // one program, and the tick count helps against leftovers of an earlier process with the
        // same id.
        std::string candidate = base + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(counter++) + "-" +
                                std::to_string(GetTickCount() % 100000);
        // CreateDirectory fails on an existing name, so success proves the folder is new and ours
        // to delete later. Only a taken name is worth another attempt.
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error(
                errorText("CreateDirectory(" + candidate + ")", GetLastError()));
    }
    throw std::runtime_error("TempDir: no free folder name under " + base);
}

TempDir::~TempDir() {
    if (!path_.empty() && !keep_) removeTree(path_);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)), keep_(other.keep_) {
    // An empty path marks an object that owns no folder. Without this the source's destructor
    // could delete the folder just handed over.
    other.path_.clear();
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        // The folder held so far goes first, as in the destructor, unless it is to be kept. The
        // self-assignment test above protects our own folder from this.
        if (!path_.empty() && !keep_) removeTree(path_);
        path_ = std::move(other.path_);
        keep_ = other.keep_;
        other.path_.clear();
    }
    return *this;
}

std::string TempDir::file(const std::string& relative) const {
    return path_ + "\\" + slashesTurned(relative);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::string parent = parentOf(path);
    if (!parent.empty()) makeFolders(parent);
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        throw std::runtime_error(errorText("CreateFile(" + path + ")", GetLastError()));
    DWORD written = 0;
    // CREATE_ALWAYS has already emptied the file, so there is nothing to write for empty bytes.
    BOOL ok = bytes.empty() ||
              WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Read before CloseHandle, which may change the last error.
    DWORD error = GetLastError();
    CloseHandle(f);
    if (!ok || (!bytes.empty() && written != bytes.size()))
        throw std::runtime_error(errorText("WriteFile(" + path + ")", error));
}

// An empty file gives an empty string; nullopt means that opening or reading failed, and a partial
// read is discarded.
std::optional<std::string> readFile(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    // At the end of the file ReadFile succeeds with zero bytes, so ok stays true there and turns
    // false only on a real error.
    while ((ok = ReadFile(f, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(f);
    if (!ok) return std::nullopt;
    return bytes;
}

void setOldTime(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        throw std::runtime_error(errorText("CreateFile(" + path + ")", GetLastError()));
    SYSTEMTIME time{};
    time.wYear = 2000;
    time.wMonth = 1;
    time.wDay = 1;
    FILETIME stamp{};
    // Sets creation and last write to midnight UTC on 1 January 2000; the null leaves the access
    // time alone.
    BOOL ok = SystemTimeToFileTime(&time, &stamp) && SetFileTime(f, &stamp, nullptr, &stamp);
    DWORD error = GetLastError();
    CloseHandle(f);
    if (!ok) throw std::runtime_error(errorText("SetFileTime(" + path + ")", error));
}

bool fileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also match a
    // missing path.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void makeFolders(const std::string& path) {
    std::string p = slashesTurned(path);
    while (p.size() > 3 && p.back() == '\\') p.pop_back();
    if (p.empty() || folderExists(p)) return;
    // CreateDirectory makes only the last level, so parents come first. For "C:\a\b" this recurses
    // into "C:\a", whose parent "C:" ends the recursion.
    std::string parent = parentOf(p);
    // Stop at the drive root ("C:") and at a share's root.
    if (parent.size() > 2 && parent != "\\") makeFolders(parent);
    if (!CreateDirectoryA(p.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error(errorText("CreateDirectory(" + p + ")", GetLastError()));
}

bool removeTree(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // Nothing there counts as removed.
    if (a == INVALID_FILE_ATTRIBUTES) return true;
    // Read-only files and folders refuse deletion until the flag is cleared.
    if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != FALSE;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            // The result of a child isn't checked here: whatever is left makes RemoveDirectory
            // below fail, and that is what the caller sees.
            if (name != "." && name != "..") removeTree(path + "\\" + name);
        } while (FindNextFileA(find, &data));
        // The search must be closed first, as its open handle can keep the folder from going away.
        FindClose(find);
    }
    return RemoveDirectoryA(path.c_str()) != FALSE;
}

std::string specialFolder(int csidl) {
    char path[MAX_PATH] = {};
    // FALSE means a missing folder isn't created.
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return "";
    return path;
}

std::string folderSnapshot(const std::string& folder) {
    std::vector<std::string> lines;
    collect(slashesTurned(folder), "", lines);
    // The order in which entries are found depends on the file system; sorting makes two snapshots
    // comparable as text.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Merges two sorted lists: a line only in before gets "-", one only in after gets "+", and equal
// lines cancel out in pairs. A file that grows from 2 to 3 bytes therefore shows up twice, as "-b
// 2" and "+b 3".
std::vector<std::string> snapshotDiff(const std::string& before, const std::string& after) {
    auto linesOf = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    std::vector<std::string> a = linesOf(before), b = linesOf(after), diff;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // The end checks come before the comparisons so that neither list is read past its end.
        if (j == b.size() || (i < a.size() && a[i] < b[j]))
            diff.push_back("-" + a[i++]);
        else if (i == a.size() || b[j] < a[i])
            diff.push_back("+" + b[j++]);
        else
            ++i, ++j;
    }
    return diff;
}

}  // namespace fixture
