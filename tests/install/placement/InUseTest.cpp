// Replacing a library that another process has loaded: at the restart on the NT family, through
// WinInit.Ini on the 95 family.
#include "install/FileRecordHandler.h"
#include "install/log/InstallLog.h"

#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

std::string windowsFolder() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return folder;
}

// Puts a file back as it was (or removes it when it did not exist), also when an assertion
// ends the test early: WinInit.Ini and wininit.bak belong to the whole prefix.
class FileKeeper {
public:
    explicit FileKeeper(std::string path)
        : path_(std::move(path)),
          existed_(fileExists(path_)),
          bytes_(existed_ ? readFile(path_) : "") {}
    ~FileKeeper() {
        if (existed_)
            writeFile(path_, bytes_);
        else
            DeleteFileA(path_.c_str());
    }
    FileKeeper(const FileKeeper&) = delete;
    FileKeeper& operator=(const FileKeeper&) = delete;

private:
    std::string path_;
    bool existed_;
    std::string bytes_;
};

// Makes Wine report a Windows version to one program only; removed again with the object,
// together with the AppDefaults key when this object made it.
class EmulatedVersion {
public:
    EmulatedVersion(const std::string& program, const char* version)
        : key_(std::string(kParent) + "\\" + program) {
        HKEY key = nullptr;
        parentExisted_ =
            RegOpenKeyExA(HKEY_CURRENT_USER, kParent, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (parentExisted_) RegCloseKey(key);
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return;
        set_ = RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                              static_cast<DWORD>(std::strlen(version) + 1)) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~EmulatedVersion() {
        RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str());
        if (!parentExisted_)
            RegDeleteKeyA(HKEY_CURRENT_USER, kParent);  // fails, as it should, while others use it
    }
    EmulatedVersion(const EmulatedVersion&) = delete;
    EmulatedVersion& operator=(const EmulatedVersion&) = delete;

    bool set() const { return set_; }

private:
    static constexpr const char* kParent = "Software\\Wine\\AppDefaults";
    std::string key_;
    bool parentExisted_ = false;
    bool set_ = false;
};

// Each destination is installed at version 1.0.0.5, held loaded by another process, and then
// given version 1.0.0.6 under rule 1. With "dll" in its name the file in use is renamed aside
// and replaced at once; without, the replacement is scheduled and its source must survive
// until the restart.
TEST(InUse, NtFamilyReplacesAtRestart) {
    for (const char* name : {"inuse.dll", "inuse.ocx"}) {
        SCOPED_TRACE(name);
        TempFolder temp;
        const std::string destination = temp.path() + "\\" + name;
        InstallLog log(temp.path(), false);
        FieldExpander none;
        {
            FileRecordHandler files(log, nullptr, none, fixture("placement.zip"));
            files.process("x,versioned_5.dll," + destination);
            ASSERT_EQ(5, versionBuild(destination));
        }
        LibraryHolder holder(destination);
        ASSERT_TRUE(holder.loaded());
        {
            FileRecordHandler files(log, nullptr, none, fixture("placement.zip"));
            files.process("x,versioned_6.dll," + destination + ",0,1");
            EXPECT_TRUE(files.restartNeeded());
        }
        EXPECT_EQ(1, std::count(log.entries(InstallLog::AppFiles).begin(),
                                log.entries(InstallLog::AppFiles).end(), destination));
        holder.release();
        EXPECT_LE(2u, filesIn(temp.path()).size())
            << "the spare or the scheduled source waits for the restart";

        // A later run into the folder removes what an ended run left there, but never the
        // source of the replacement that waits for the restart.
        const std::string leftover = temp.path() + "\\~st9abc.tmp";
        writeFile(leftover, "left by an ended run");
        {
            FileRecordHandler files(log, nullptr, none, fixture("placement.zip"));
            files.process("x,data.bin," + temp.path() + "\\data.bin");
        }
        EXPECT_FALSE(fileExists(leftover));

        simulateRestart();
        EXPECT_EQ(6, versionBuild(destination));
        std::vector<std::string> left = filesIn(temp.path());
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected = {name, "data.bin"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, left) << "leftovers after the restart";
    }
}

// The 95 family, emulated for the one process that runs the record.
TEST(InUse, WindowsNinetyFiveFamilyWritesWinInit) {
    const std::string winInit = windowsFolder() + "\\wininit.ini";
    const FileKeeper keepWinInit(winInit);
    const FileKeeper keepWinInitDone(windowsFolder() + "\\wininit.bak");
    const std::string runner = "placement_record.exe";
    std::unique_ptr<EmulatedVersion> win98 = std::make_unique<EmulatedVersion>(runner, "win98");
    ASSERT_TRUE(win98->set());

    TempFolder temp;
    const std::string destination = temp.path() + "\\inuse.dll";
    {
        InstallLog log(temp.path(), false);
        FileRecordHandler files(log, nullptr, FieldExpander(), fixture("placement.zip"));
        files.process("x,versioned_5.dll," + destination);
    }
    LibraryHolder holder(destination);
    ASSERT_TRUE(holder.loaded());
    const long code =
        runAndWait("\"" + programFolder() + "\\" + runner + "\" \"" + fixture("placement.zip") +
                   "\" \"" + temp.path() + "\" x,versioned_6.dll," + destination + ",0,1");
    win98.reset();  // only the runner was to see the 95 family
    EXPECT_EQ(0, code) << "restartNeeded stays false on the 95 family";
    EXPECT_NE(std::string::npos, readFile(temp.path() + "\\record.out").find(destination));

    const std::string entries = readFile(winInit);
    char shortName[MAX_PATH] = {};
    GetShortPathNameA(destination.c_str(), shortName, MAX_PATH);
    EXPECT_EQ(0u, entries.find("[Rename]\r\n")) << entries;
    EXPECT_NE(std::string::npos, entries.find(std::string("\r\n") + shortName + "=")) << entries;
    EXPECT_EQ(5, versionBuild(destination));

    holder.release();
    simulateRestart();
    EXPECT_EQ(6, versionBuild(destination));
    std::vector<std::string> left = filesIn(temp.path());
    left.erase(std::remove(left.begin(), left.end(), "record.out"), left.end());
    EXPECT_EQ(std::vector<std::string>{"inuse.dll"}, left);
}

}  // namespace
