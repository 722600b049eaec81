// setupkit explain against the truth: the shipped package installed for real on this Wine
// machine. Every file, folder, key, value and shortcut explain predicts is there after setup,
// nothing it did not predict appears, and after removal exactly what it said would stay stays.
#include "tools/walk/Walkthrough.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fixture;

// Windows ignores case in file and registry names, so predicted names and snapshot names both pass
// through here before they are compared: "C:\Program Files" becomes "C:\PROGRAM FILES". Only a to
// z are changed; a name with other letters, such as umlauts, must already agree in their case.
std::string folded(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string specialFolder(int id) {
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, id, FALSE);
    return path;
}

// What setupkit.exe printed for the command line; its exit code in exitCode.
std::string runCaptured(const std::string& commandLine, DWORD& exitCode) {
    // Removed when the function returns, which is after the returned text has been read from the
    // file.
    TempDir dir("explain");
    const std::string outPath = dir.file("out.txt");
    // TRUE makes the handle inheritable. The child can write to it only because CreateProcessA is
    // also told to inherit handles; both are needed.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + outPath);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    // Without this flag the three handles below are ignored. Output and errors share one file, so
    // an error message from the tool also ends up in the returned text.
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out;
    start.hStdError = out;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::string line = commandLine;  // CreateProcessA may write into it
    // No separate program name is given, so Windows takes it from the start of the command line; a
    // path with blanks must therefore arrive quoted, as predict passes it.
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &process);
    // Closed before the check so that the throwing path does not leak it; a started child holds
    // its own inherited copy.
    CloseHandle(out);
    if (!started) throw std::runtime_error("cannot start " + commandLine);
    WaitForSingleObject(process.hProcess, 60000);
    // If the wait ran out, this gives STILL_ACTIVE (259), which predict reports as a failure
    // because it expects 0.
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return readFile(outPath).value_or("");
}

// explain --list: "kind path" lines; "stays kind path" for what removal leaves.
struct Prediction {
    std::set<std::string> folders, files, keys, values;  // folded
    // The kind stays in front here because these sets mix all kinds, while the four sets above
    // hold bare names.
    std::set<std::string> stays, asks;                   // "kind PATH" (the path folded)
};

Prediction predict(const std::string& setupFolder) {
    const char* build = getenv("PEBRIX_BUILD_DIR");
    const std::string exe =
        ui::windowsPath(std::string(build ? build : ".") + "/tools/setupkit/setupkit.exe");
    // Starts as a failure value, so only a code really read from the process can pass the check
    // for 0.
    DWORD exitCode = 1;
    const std::string text = runCaptured(
        ui::quoteArgument(exe) + " explain " + ui::quoteArgument(setupFolder) + " --list",
        exitCode);
    EXPECT_EQ(exitCode, 0u) << text;
    Prediction p;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first blank separates, so blanks inside a path survive. For "stays file C:\My
        // Dir\a.txt" the first kind is "stays"; erasing 6 characters leaves "file C:\My
        // Dir\a.txt", whose first blank at 4 gives kind "file" and the rest "C:\MY DIR\A.TXT". A
        // stays or asks line fills only its own set; the item counts as predicted only when a
        // plain line names it too.
        std::size_t blank = line.find(' ');
        std::string kind = line.substr(0, blank);
        std::string outcome;
        if (kind == "stays" || kind == "asks") {
            outcome = kind;
            line.erase(0, blank + 1);
            blank = line.find(' ');
            kind = line.substr(0, blank);
        }
        const std::string rest = folded(line.substr(blank + 1));
        if (outcome == "stays")
            p.stays.insert(kind + " " + rest);
        else if (outcome == "asks")
            p.asks.insert(kind + " " + rest);
        else if (kind == "folder")
            p.folders.insert(rest);
        else if (kind == "file" || kind == "shortcut")
            p.files.insert(rest);
        else if (kind == "key")
            p.keys.insert(rest);
        else if (kind == "value")
            p.values.insert(rest);
        else
            ADD_FAILURE() << "unknown line: " << line;
    }
    return p;
}

// Matches upper-case names exactly, which folded names satisfy; any name other than the first
// three gives HKEY_USERS.
HKEY rootOf(const std::string& name) {
    return name == "HKCR"   ? HKEY_CLASSES_ROOT
           : name == "HKCU" ? HKEY_CURRENT_USER
           : name == "HKLM" ? HKEY_LOCAL_MACHINE
                            : HKEY_USERS;
}

// "ROOT\path" split at its first backslash.
std::pair<HKEY, std::string> splitKey(const std::string& key) {
    // The key must contain a backslash: "HKLM\SOFTWARE\X" gives HKEY_LOCAL_MACHINE and
    // "SOFTWARE\X".
    const std::size_t slash = key.find('\\');
    return {rootOf(key.substr(0, slash)), key.substr(slash + 1)};
}

// A folder tree or registry branch the product writes into, with the full names of what a
// snapshot line names.
struct Branch {
    bool registry;
    std::string name;  // a folder path, or "ROOT\path"
    std::string snapshot() const {
        if (!registry) return folderSnapshot(name);
        auto [root, path] = splitKey(name);
        // The extra first line makes the creation of the branch's own key show up in a diff, even
        // when the key is empty; item() turns it back into that key's name.
        return (regKeyExists(root, path) ? "(present)\n" : "") + registrySnapshot(root, path);
    }
    // The full name of a snapshot line and its kind ("folder", "file", "key", "value").
    std::pair<std::string, std::string> item(const std::string& line) const {
        if (registry) {
            if (line == "(present)") return {"key", folded(name)};
            // A line with a bar is a value, one without is a subkey. In branch "HKLM\SOFTWARE\X",
            // "Sub|Path=C:\a" is cut at the equals sign and becomes "HKLM\SOFTWARE\X\SUB|PATH". A
            // bar at position 0 means a value of the branch key itself, so "|Path=C:\a" becomes
            // "HKLM\SOFTWARE\X|PATH" with no backslash added. The equals sign is sought after the
            // bar, so one in a subkey's name does no harm.
            const std::size_t bar = line.find('|');
            if (bar == std::string::npos) return {"key", folded(name + "\\" + line)};
            const std::size_t equals = line.find('=', bar);
            std::string value = line.substr(0, equals);
            return {"value", folded(bar == 0 ? name + value : name + "\\" + value)};
        }
        if (!line.empty() && line.back() == '/')
            return {"folder", folded(name + "\\" + line.substr(0, line.size() - 1))};
        // Cuts at the last blank, not the first, so that file names containing blanks stay whole.
        return {"file", folded(name + "\\" + line.substr(0, line.rfind(' ')))};
    }
};

bool exists(const std::string& kind, const std::string& name) {
    if (kind == "folder") return folderExists(name);
    if (kind == "file") return fileExists(name);
    const std::size_t bar = name.find('|');
    auto [root, path] = splitKey(name.substr(0, bar));
    if (kind == "key") return regKeyExists(root, path);
    std::string valueName = name.substr(bar + 1);
    // "@" stands for a key's default value, which the registry functions address by an empty name.
    if (valueName == "@") valueName.clear();
    return regValueExists(root, path, valueName);
}

// Returns a reference into p, so p must outlive its use.
const std::set<std::string>& predictedOf(const Prediction& p, const std::string& kind) {
    return kind == "folder" ? p.folders
           : kind == "file" ? p.files
           : kind == "key"  ? p.keys
                            : p.values;
}

// Whatever happens in the test, the product is taken off again so the next test starts clean.
struct RemoveLeftInstallation {
    ~RemoveLeftInstallation() {
        const walk::InstalledProduct p = walk::readInstalledProduct();
        if (!p.uninstallString.empty()) walk::uninstall(p.uninstallString, "explain-cleanup");
    }
};

// Snapshots the branches, asks explain for its prediction, installs, and checks in both
// directions: each predicted item exists, and each added snapshot line was predicted. After
// removal it visits the predicted items again. Additions outside the listed branches are not
// noticed, though predicted items there are still checked for existence.
TEST(ProductExplain, PredictsWhatARealInstallationAndRemovalChange) {
    const char* distEnv = getenv("PEBRIX_DIST_DIR");
    ASSERT_NE(distEnv, nullptr);
    const std::string dist = ui::windowsPath(distEnv);
    ASSERT_EQ(walk::readInstalledProduct().uninstallString, "") << "Pebrix is installed already";

    const std::vector<Branch> branches = {
        {false, specialFolder(CSIDL_PROGRAM_FILES)},
        {false, specialFolder(CSIDL_PROGRAMS)},
        {false, specialFolder(CSIDL_COMMON_PROGRAMS)},
        {true, "HKLM\\SOFTWARE\\Halvane Software"},
        {true, "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
        {true, "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"},
        {true, "HKCU\\Software\\Halvane Software"},
    };
    std::vector<std::string> before;
    for (const Branch& b : branches) {
        ASSERT_FALSE(b.name.empty());
        before.push_back(b.snapshot());
    }

    // Runs after the snapshots, so anything explain itself added to a branch would show up as an
    // unpredicted change.
    const Prediction p = predict(dist);
    ASSERT_FALSE(p.files.empty());

    // Declared before the installation because a failing ASSERT returns from the test at once; the
    // destructor then still removes the product. After a successful removal it finds no uninstall
    // string and does nothing.
    RemoveLeftInstallation cleanup;
    walk::InstallOptions options;
    options.setupFolder = dist;
    options.startGame = false;
    options.shotPrefix = "explain";
    const walk::InstallResult installed = walk::install(options);
    ASSERT_EQ(installed.failure, "");

    for (const char* kind : {"folder", "file", "key", "value"})
        for (const std::string& name : predictedOf(p, kind))
            EXPECT_TRUE(exists(kind, name)) << "predicted " << kind << " missing: " << name;
    for (std::size_t i = 0; i < branches.size(); ++i) {
        for (const std::string& line : snapshotDiff(before[i], branches[i].snapshot())) {
            // Only additions matter here; the leading sign is dropped before item() reads the
            // line.
            if (line[0] != '+') continue;
            const auto [kind, name] = branches[i].item(line.substr(1));
            EXPECT_EQ(predictedOf(p, kind).count(name), 1u)
                << "not predicted: " << kind << " " << name;
        }
    }

    const walk::InstalledProduct product = walk::readInstalledProduct();
    ASSERT_FALSE(product.uninstallString.empty());
    const walk::UninstallResult removed =
        walk::uninstall(product.uninstallString, "explain-uninstall");
    ASSERT_EQ(removed.failure, "");
    // What removal was said to leave is there; everything else it made is gone.
    for (const char* kind : {"folder", "file", "key", "value"}) {
        for (const std::string& name : predictedOf(p, kind)) {
            const std::string item = std::string(kind) + " " + name;
            if (p.asks.count(item)) continue;  // the walk's answer decides
            // Compared for equality, so it fails both when a promised leftover is gone and when an
            // item that should have been removed is still there.
            const bool stays = p.stays.count(item) > 0;
            EXPECT_EQ(exists(kind, name), stays) << kind << " " << name;
        }
    }
}

}  // namespace
