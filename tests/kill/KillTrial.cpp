// Kill trials: the points, the watcher that ends a run at one, and the inventory of what is left.
#include "KillTrial.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "TestFiles.h"

namespace killtest {

namespace {

// Takes the name by value because it lower-cases its own copy. The length must exceed 7, the
// prefix and suffix together: "~st1.tmp" passes, "~st.tmp" does not. Testing it first also keeps
// size() - 4 from wrapping on short names.
bool isSetupTemporary(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name.size() > 7 && name.compare(0, 3, "~st") == 0 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
}

struct TreeCount {
    std::size_t files = 0;  // complete files: setup's temporaries left out
    unsigned long long bytes = 0;
};

// Adds to count and never resets it, so callers start with a fresh TreeCount. temps may be null
// when only the figures are wanted.
void countBelow(const std::string& folder, TreeCount& count, std::vector<std::string>* temps) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    // Normal while polling: the folder may not have been created yet, and then counts as empty.
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        // Descending into these two entries would never end.
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            countBelow(folder + "\\" + name, count, temps);
            continue;
        }
        // Temporaries count here, unlike in files, so that a point can fall while a member is
        // still being written. The cast must come before the shift: a high part of 1 and a low
        // part of 0 make 4294967296.
        count.bytes +=
            (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        if (!isSetupTemporary(name))
            ++count.files;
        else if (temps)
            temps->push_back(folder + "\\" + name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// Counts everything below key but not key itself. A key holding one subkey with two values gives 1
// for the subkey plus 2 from the recursion, 3 in all.
std::size_t registryItems(HKEY key) {
    DWORD subKeys = 0, values = 0, longest = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    std::size_t items = subKeys + values;
    // The reported longest name leaves out the terminating null, hence the extra character.
    std::string name(longest + 1, '\0');
    for (DWORD i = 0; i < subKeys; ++i) {
        // The call overwrites size with the length of the name it found, so it is set back to the
        // full buffer for each subkey.
        DWORD size = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(key, i, &name[0], &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            continue;
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        items += registryItems(sub);
        RegCloseKey(sub);
    }
    return items;
}

}  // namespace

std::string killDrive() {
    const char* drive = std::getenv("PEBRIX_KILL_DRIVE");
    if (!drive || !*drive) return "";
    // The fixture maps the letter only when it could mount the tmpfs.
    const std::string root = std::string(drive) + "\\";
    // The backslash matters: "K:" alone would mean the current folder of that drive, not its root.
    return GetFileAttributesA(root.c_str()) == INVALID_FILE_ATTRIBUTES ? "" : drive;
}

Point filesBelow(const std::string& folder, std::size_t count) {
    // Captures by value, so the point stays usable after the caller's arguments are gone. Each
    // call walks the tree afresh.
    return [=] {
        TreeCount tree;
        countBelow(folder, tree, nullptr);
        return tree.files >= count;
    };
}

Point bytesBelow(const std::string& folder, unsigned long long bytes) {
    return [=] {
        TreeCount tree;
        countBelow(folder, tree, nullptr);
        return tree.bytes >= bytes;
    };
}

Point registryItemsBelow(HKEY root, const std::string& subKey, std::size_t count) {
    return [=] {
        HKEY key = nullptr;
        // A key that does not exist yet means the point is not reached, even for a count of 0.
        if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        const std::size_t items = registryItems(key);
        RegCloseKey(key);
        return items >= count;
    };
}

Point exists(const std::string& path) {
    return [=] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; };
}

// The point is tested before the program's end, and killed is set only if the program was still
// running then. A timeout also ends the program but leaves killed false, so callers check timedOut
// first.
KillOutcome killWhen(ui::Process& program, const Point& point, ui::Ms timeout) {
    // Polled in a tight loop rather than through ui::waitUntil's 15 ms steps: the pause after a
    // record is 50 ms, and the kill must land inside it.
    KillOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (point()) {
            if (program.running()) {
                program.kill();
                outcome.killed = true;
            }
            return outcome;
        }
        if (!program.running()) return outcome;
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.timedOut = true;
            program.kill();
            return outcome;
        }
        Sleep(1);
    }
}

Inventory& Inventory::folder(const std::string& path) {
    // A non-empty folder is what marks a place as a folder; snapshot() decides by that alone.
    // Places appear in the order they were added.
    places_.push_back({path, nullptr, ""});
    return *this;
}

Inventory& Inventory::registry(HKEY root, const std::string& subKey) {
    places_.push_back({"", root, subKey});
    return *this;
}

std::string Inventory::snapshot() const {
    std::string text;
    for (const Place& place : places_) {
        // Only two labels exist: any root other than HKEY_LOCAL_MACHINE is written as HKCU.
        const std::string name =
            !place.folder.empty()
                ? place.folder
                : std::string(place.root == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") +
                      place.subKey;
        const std::string lines = !place.folder.empty()
                                      ? fixture::folderSnapshot(place.folder)
                                      : fixture::registrySnapshot(place.root, place.subKey);
        std::size_t at = 0;
        while (at < lines.size()) {
            std::size_t end = lines.find('\n', at);
            // Takes in a last line without a line feed; empty lines are dropped below.
            if (end == std::string::npos) end = lines.size();
            if (end > at) text += name + "|" + lines.substr(at, end - at) + "\n";
            at = end + 1;
        }
    }
    return text;
}

std::vector<std::string> itemsLeft(const std::string& before, const std::string& after) {
    std::vector<std::string> left;
    // Lines found only in the later snapshot carry a leading '+', which is stripped; items that
    // disappeared are not reported.
    for (const std::string& line : fixture::snapshotDiff(before, after))
        if (!line.empty() && line[0] == '+') left.push_back(line.substr(1));
    return left;
}

std::vector<std::string> setupTemporaries(const std::string& folder) {
    TreeCount tree;
    std::vector<std::string> temps;
    countBelow(folder, tree, &temps);
    return temps;
}

}  // namespace killtest
