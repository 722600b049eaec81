// Compares the file record handler with a bare loop over the same minizip calls and the same
// 16384-byte buffer; run by hand, not a test:
//   placement_extract_benchmark ARCHIVE WORK_FOLDER [ROUNDS]
// Every member is extracted to WORK_FOLDER\<run>\<member path>, alternately by both, and the
// median times and their ratio are printed.
#include "install/FileRecordHandler.h"
#include "install/log/InstallLog.h"

#include <unzip.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Names come back exactly as the archive spells them, with forward slashes, because unzLocateFile
// needs that spelling later; windowsPath converts them only for the disk.
std::vector<std::string> memberNames(const std::string& archive) {
    std::vector<std::string> names;
    unzFile zip = unzOpen(archive.c_str());
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // A trailing slash marks a folder entry, which has no data to extract. Testing name[0]
        // first keeps strlen - 1 from wrapping round on an empty name.
        if (name[0] && name[std::strlen(name) - 1] != '/') names.push_back(name);
    }
    unzClose(zip);
    return names;
}

std::string windowsPath(std::string member) {
    std::replace(member.begin(), member.end(), '/', '\\');
    return member;
}

void makeFolders(const std::string& root, const std::vector<std::string>& members) {
    CreateDirectoryA(root.c_str(), nullptr);
    for (const std::string& m : members) {
        const std::string path = root + "\\" + windowsPath(m);
        // Creates each parent in turn, outermost first: for a/b/c.txt it makes root\a, then
        // root\a\b, and stops, as no backslash follows the file name. Folders that exist already
        // just make the call fail, which is ignored.
        for (std::size_t p = root.size() + 1; (p = path.find('\\', p)) != std::string::npos; ++p)
            CreateDirectoryA(path.substr(0, p).c_str(), nullptr);
    }
}

// The same calls the archive makes, with nothing around them.
double bareLoop(const std::string& archive, const std::vector<std::string>& members,
                const std::string& root) {
    // Folders are made before the clock starts, here and in handler(), so neither time includes
    // them.
    makeFolders(root, members);
    std::vector<char> buffer(16384);
    const auto start = std::chrono::steady_clock::now();
    unzFile zip = unzOpen(archive.c_str());
    for (const std::string& m : members) {
        // The 2 asks minizip for a comparison that ignores case.
        if (unzLocateFile(zip, m.c_str(), 2) != UNZ_OK) continue;
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        const std::string path = root + "\\" + windowsPath(m);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        unzOpenCurrentFile(zip);
        // Zero means the end of the member and a negative value an error; both end the loop.
        for (int got; (got = unzReadCurrentFile(zip, buffer.data(), 16384)) > 0;) {
            DWORD written;
            WriteFile(file, buffer.data(), static_cast<DWORD>(got), &written, nullptr);
        }
        FILETIME local, utc;
        DosDateTimeToFileTime(HIWORD(info.dosDate), LOWORD(info.dosDate), &local);
        LocalFileTimeToFileTime(&local, &utc);
        // Set after the last write, which would otherwise stamp the file with the current time.
        // The DOS date is local time, hence the conversion to UTC first; the null leaves the
        // access time alone.
        SetFileTime(file, &utc, nullptr, &utc);
        CloseHandle(file);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double handler(const std::string& archive, const std::vector<std::string>& members,
               const std::string& root) {
    makeFolders(root, members);
    InstallLog log(root, false);
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block destroys the handler before the clock is read again, so its cleanup is
        // timed just as bareLoop times unzClose.
        FileRecordHandler files(log, nullptr, FieldExpander(), archive);
        for (const std::string& m : members)
            files.process("x," + m + "," + root + "\\" + windowsPath(m) + ",0,0");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A full run logs one entry more than there are members. Any other count returns -1.0, which
    // main takes as failure, since a run that skipped members would look fast.
    return log.entries(InstallLog::AppFiles).size() == members.size() + 1 ? seconds : -1.0;
}

// Works depth first, because RemoveDirectoryA deletes only empty folders.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two would recurse into the same folder or its parent.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        // Closed before the removal below, as an open search can keep the folder in use.
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// Sorts its own copy, so the caller's list keeps its round order. Of three times it picks index 1;
// of four, index 2, the upper of the middle two. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: placement_extract_benchmark ARCHIVE WORK_FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string archive = argv[1];
    const std::string work = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::vector<std::string> members = memberNames(archive);
    CreateDirectoryA(work.c_str(), nullptr);

    std::vector<double> bare, handled;
    // Both ways run in every round, so a slow spell on the machine tends to touch both, and each
    // starts in a fresh folder of its own.
    for (int r = 0; r < rounds; ++r) {
        const std::string a = work + "\\bare" + std::to_string(r);
        const std::string b = work + "\\handler" + std::to_string(r);
        bare.push_back(bareLoop(archive, members, a));
        handled.push_back(handler(archive, members, b));
        removeTree(a);
        removeTree(b);
        // Checked after both trees are removed, so a failed round leaves no extracted files
        // behind.
        if (handled.back() < 0) {
            std::fprintf(stderr, "the handler did not place every member\n");
            return 1;
        }
    }
    // A ratio above 1 means the handler was slower than the bare loop.
    std::printf("%s: %zu members, bare loop %.3f s, handler %.3f s, ratio %.2f\n", archive.c_str(),
                members.size(), median(bare), median(handled), median(handled) / median(bare));
    return 0;
}
