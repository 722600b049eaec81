// File and folder records against real archives and real files under Windows.
#include "install/FileRecordHandler.h"
#include "install/FolderRecordHandler.h"
#include "install/SetupArchive.h"
#include "install/TemporaryFile.h"
#include "install/log/InstallLog.h"

#include "common/FileException.h"
#include "common/SharedDllCounter.h"

#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Runs install records through the file and folder handlers against real test archives, then reads
// back what reached the disk, the log and the registry. A record is split at its commas into a
// first field, member name, destination, flags and replace rule, and each field is expanded
// afterwards. The fixture owns one temporary folder, one log and both handlers, so the records of
// a test build on each other's files and log entries. Expected paths must match the logged text
// exactly. Members of the archive carry the time below, which a placed file takes over.
const unsigned long long kArchiveTime = dosTimeAsUtc(2021, 1, 1, 10, 0, 0);
// File times count in steps of 100 nanoseconds: 3,600 seconds times 10,000,000 is 36,000,000,000.
// A whole hour stays well clear of the two-second steps of DOS times.
const unsigned long long kHour = 36000000000ULL;

// Compares the whole text, case included, so a path logged in another spelling counts as absent.
bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// A fresh folder, a log and both handlers over the test archive; "%T%" in a record field
// stands for the folder. Every case runs twice: with the temporaries beside their destinations,
// and with them in a staging folder in the test's folder, as the install pass has them.
class Placement : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { open(fixture("placement.zip")); }

    // The staging folder holds nothing between records, and goes with the handler.
    void TearDown() override {
        if (!GetParam() || !files_) return;
        EXPECT_EQ(filesIn(at("~ststage.tmp")), std::vector<std::string>{});
        files_.reset();
        EXPECT_EQ(GetFileAttributesA(at("~ststage.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    }

    void open(const std::string& archive) {
        files_.reset();
        log_ = std::make_unique<InstallLog>(dir(), false);
        files_ = std::make_unique<FileRecordHandler>(*log_, nullptr, expander(), archive);
        if (GetParam()) files_->stageIn(dir());
        folders_ = std::make_unique<FolderRecordHandler>(*log_, expander());
    }

    // The folder is captured by value, so the returned function doesn't depend on the fixture's
    // string. Both loops search from the start after each replacement and end only if the folder's
    // path holds no token itself.
    FieldExpander expander() const {
        const std::string folder = dir();
        return [folder](std::string& text) {
            for (std::size_t at; (at = text.find("%T%")) != std::string::npos;)
                text.replace(at, 3, folder);
            // Puts a comma into the expanded text on purpose, to tell splitting before expansion
            // from splitting after it.
            for (std::size_t at; (at = text.find("%C%")) != std::string::npos;)
                text.replace(at, 3, folder + "\\Games, Puzzles");
        };
    }

    const std::string& dir() const { return temp_.path(); }
    std::string at(const std::string& name) const { return dir() + "\\" + name; }
    InstallLog& log() { return *log_; }
    const std::vector<std::string>& logged(InstallLog::Section s) const { return log_->entries(s); }
    FileRecordHandler& files() { return *files_; }
    FolderRecordHandler& folders() { return *folders_; }

    // Nothing but the expected files, no temporary copies left behind.
    void expectOnly(const std::vector<std::string>& names,
                    const std::string& folder = std::string()) {
        // Directory order isn't fixed, so both lists are sorted before they are compared. An extra
        // file fails the check just as a missing one does.
        std::vector<std::string> present = filesIn(folder.empty() ? dir() : folder);
        std::vector<std::string> expected = names;
        std::sort(present.begin(), present.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, present);
    }

private:
    // Members are destroyed in reverse order: the handlers first, then the log they use, and the
    // folder last, when nothing works in it any more. Keep the folder at the top.
    TempFolder temp_;
    std::unique_ptr<InstallLog> log_;
    std::unique_ptr<FileRecordHandler> files_;
    std::unique_ptr<FolderRecordHandler> folders_;
};

TEST_P(Placement, FieldsMembersAndTimes) {
    files().process("x,data.bin");  // two fields: ignored
    expectOnly({});

    writeFile(at("over.bin"), "installed before");
    files().process("x,data.bin,%T%\\over.bin");  // three fields: rule 0, flags 0
    EXPECT_EQ("data from the archive", readFile(at("over.bin")));
    EXPECT_EQ(kArchiveTime, lastWriteTime(at("over.bin")));
    EXPECT_EQ(kArchiveTime, creationTime(at("over.bin")));
    EXPECT_TRUE(contains(logged(InstallLog::AppFiles), at("over.bin")));
    EXPECT_EQ(-1, SharedDllCounter::decrement(at("over.bin"))) << "three fields must not count";

    files().process("x,readme.txt,%T%\\readme.txt,0,0");
    EXPECT_EQ("readme from the archive\r\n", readFile(at("readme.txt")));
    files().process("x,sound\\NESTED.WAV,%T%\\n1.wav");  // a backslash is no slash in the archive
    files().process("x,sound/NESTED.WAV,%T%\\n2.wav");
    EXPECT_EQ("RIFF nested", readFile(at("n2.wav")));

    files().process("x,big.bin,%T%\\big.bin");
    EXPECT_EQ(340000u, readFile(at("big.bin")).size());

    files().process("x,missing.txt,%T%\\missing.txt,0,0");
    EXPECT_FALSE(contains(logged(InstallLog::AppFiles), at("missing.txt")));
    expectOnly({"over.bin", "readme.txt", "n2.wav", "big.bin"});
}

TEST_P(Placement, ReplaceRules) {
    enum Installed { Version5, NoVersion, Data };
    struct Case {
        const char* name;
        long rule;
        Installed installed;
        const char* member;
        long long installedTimeShift;  // installed last-write time minus the archive's
        bool replaced;
    } cases[] = {
        {"rule 1 equal versions", 1, Version5, "versioned_5b.dll", 0, true},
        {"rule 1 newer archive", 1, Version5, "versioned_6.dll", 0, true},
        {"rule 1 older archive", 1, Version5, "versioned_4.dll", -1, false},
        {"rule 1 installed has no version", 1, NoVersion, "versioned_6.dll", -1, false},
        {"rule 2 equal versions", 2, Version5, "versioned_5b.dll", -1, false},
        {"rule 2 newer archive", 2, Version5, "versioned_6.dll", 1, true},
        {"rule 5 equal versions, installed later", 5, Version5, "versioned_5b.dll", 1, true},
        {"rule 5 older version, archive later", 5, Version5, "versioned_4.dll", -1, true},
        {"rule 5 older version, installed later", 5, Version5, "versioned_4.dll", 1, false},
        {"rule 6 equal versions, equal times", 6, Version5, "versioned_5b.dll", 0, false},
        {"rule 6 equal versions, archive later", 6, Version5, "versioned_5b.dll", -1, true},
        {"rule 3 installed older", 3, Data, "data.bin", -1, true},
        {"rule 3 equal times", 3, Data, "data.bin", 0, true},
        {"rule 3 installed later", 3, Data, "data.bin", 1, false},
        {"rule 4 installed older", 4, Data, "data.bin", -1, true},
        {"rule 4 equal times", 4, Data, "data.bin", 0, false},
        {"rule 5 no versions, equal times", 5, Data, "data.bin", 0, true},
        {"rule 6 no versions, installed older", 6, Data, "data.bin", -1, true},
        {"rule 6 no versions, installed later", 6, Data, "data.bin", 1, false},
        {"rule 7", 7, Data, "data.bin", -1, false},
        {"rule -1", -1, Data, "data.bin", -1, false},
        {"rule 0 installed later", 0, Data, "data.bin", 1, true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name =
            "case" + std::to_string(serial++) + (c.installed == Data ? ".bin" : ".dll");
        const std::string destination = at(name);
        // versioned_5b.dll has the installed version but other bytes, so a replacement shows.
        switch (c.installed) {
        case Version5: files().process("x,versioned_5.dll,%T%\\" + name); break;
        case NoVersion: files().process("x,plain.dll,%T%\\" + name); break;
        case Data: writeFile(destination, "installed data"); break;
        }
        const std::string before = readFile(destination);
        ASSERT_FALSE(before.empty());
        setLastWriteTime(destination,
                         kArchiveTime + c.installedTimeShift * static_cast<long long>(kHour));
        InstallLog fresh("C:\\unused", false);
        FileRecordHandler handler(fresh, nullptr, expander(), fixture("placement.zip"));

        handler.process("x," + std::string(c.member) + ",%T%\\" + name + ",0," +
                        std::to_string(c.rule));

        const std::string after = readFile(destination);
        EXPECT_EQ(c.replaced, after != before);
        if (c.replaced) {
            EXPECT_EQ(kArchiveTime, lastWriteTime(destination));
        }
        EXPECT_TRUE(contains(fresh.entries(InstallLog::AppFiles), destination))
            << "kept or replaced, the record counts as placed";
        EXPECT_FALSE(handler.restartNeeded());
    }
    std::vector<std::string> names;
    for (int i = 0; i < serial; ++i)
        names.push_back("case" + std::to_string(i) +
                        (cases[i].installed == Data ? ".bin" : ".dll"));
    expectOnly(names);
}

TEST_P(Placement, ReadOnlyDestinationUnderRuleZero) {
    writeFile(at("ro.bin"), "read-only before");
    SetFileAttributesA(at("ro.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    files().process("x,data.bin,%T%\\ro.bin,0,0");
    EXPECT_EQ("data from the archive", readFile(at("ro.bin")));
    EXPECT_EQ(0u, GetFileAttributesA(at("ro.bin").c_str()) & FILE_ATTRIBUTE_READONLY)
        << "the read-only attribute is not restored";
    EXPECT_TRUE(contains(logged(InstallLog::AppFiles), at("ro.bin")));
}

TEST_P(Placement, DamagedMembersNeverDamageOrLeaveFiles) {
    open(fixture("damaged.zip"));
    files().process("x,good.txt,%T%\\good.txt");
    EXPECT_EQ("good", readFile(at("good.txt")));
    struct Case {
        const char* member;
        long rule;
        bool existing;
    } cases[] = {
        {"badcrc.txt", 0, false},    {"badcrc.txt", 0, true},    {"badcrc.txt", 3, true},
        {"badstream.bin", 0, false}, {"badstream.bin", 0, true}, {"badstream.bin", 1, true},
        {"short.bin", 0, false},     {"short.bin", 0, true},     {"short.bin", 3, true},
    };
    int serial = 0;
    std::vector<std::string> expected{"good.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.member << " rule " << c.rule << (c.existing ? " over a file" : ""));
        const std::string name = "damaged" + std::to_string(serial++);
        if (c.existing) {
            writeFile(at(name), "precious");
            expected.push_back(name);
        }
        files().process("x," + std::string(c.member) + ",%T%\\" + name + ",4," +
                        std::to_string(c.rule));
        if (c.existing) {
            EXPECT_EQ("precious", readFile(at(name)));
        }
        EXPECT_FALSE(contains(logged(InstallLog::AppFiles), at(name)));
        EXPECT_EQ(-1, SharedDllCounter::decrement(at(name))) << "a failed record is not counted";
    }
    expectOnly(expected);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, Placement, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "InAStagingFolder" : "BesideTheDestination";
                         });

// What a run ended during an extraction left in its staging folder goes before the next run
// stages there; a temporary another setup holds open stays, and the folder with it.
TEST(StagingFolder, LeftoversOfAnEndedRunAreRemoved) {
    TempFolder temp;
    const std::string staging = temp.path() + "\\~ststage.tmp";
    ASSERT_TRUE(CreateDirectoryA(staging.c_str(), nullptr));
    writeFile(staging + "\\~st1A2B.tmp", "torn");
    InstallLog log(temp.path(), false);
    {
        FileRecordHandler files(log, nullptr, FieldExpander(), fixture("placement.zip"));
        files.stageIn(temp.path());
        EXPECT_EQ(GetFileAttributesA(staging.c_str()), INVALID_FILE_ATTRIBUTES);
        files.process("x,data.bin," + temp.path() + "\\data.bin");
        EXPECT_EQ("data from the archive", readFile(temp.path() + "\\data.bin"));
    }
    EXPECT_EQ(GetFileAttributesA(staging.c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(CreateDirectoryA(staging.c_str(), nullptr));
    const std::string held = staging + "\\~st3C4D.tmp";
    HANDLE other = CreateFileA(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    {
        FileRecordHandler files(log, nullptr, FieldExpander(), fixture("placement.zip"));
        files.stageIn(temp.path());
        EXPECT_NE(GetFileAttributesA(held.c_str()), INVALID_FILE_ATTRIBUTES);
        files.process("x,readme.txt," + temp.path() + "\\readme.txt");
        EXPECT_EQ("readme from the archive\r\n", readFile(temp.path() + "\\readme.txt"));
    }
    CloseHandle(other);
    EXPECT_EQ(filesIn(staging), std::vector<std::string>{"~st3C4D.tmp"});
    DeleteFileA(held.c_str());
    RemoveDirectoryA(staging.c_str());
}

// A staged temporary is put in place through its open handle, and only where no file is.
TEST(TemporaryFile, RenamedThroughItsHandleOnlyToAFreeName) {
    TempFolder temp;
    std::string name;
    win::Handle file = createTemporaryIn(temp.path(), name);
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), "new", 3, &written, nullptr));
    writeFile(temp.path() + "\\taken.txt", "before");
    EXPECT_FALSE(renameNewThroughHandle(file.get(), temp.path() + "\\taken.txt"));
    EXPECT_EQ("before", readFile(temp.path() + "\\taken.txt"));
    ASSERT_TRUE(renameNewThroughHandle(file.get(), temp.path() + "\\free.txt"));
    ASSERT_TRUE(CloseHandle(file.release()));
    EXPECT_EQ("new", readFile(temp.path() + "\\free.txt"));
    EXPECT_EQ(GetFileAttributesA(name.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The handler opens its archive in the constructor, so the exception comes before any record is
// processed. A missing file and a cut-off one are reported alike, with kind 1 and the path as it
// was passed in.
TEST(SetupArchive, OpenFailuresNameTheArchive) {
    TempFolder temp;
    InstallLog log("C:\\unused", false);
    for (const std::string& archive : {temp.path() + "\\absent.zip", fixture("truncated.zip")}) {
        SCOPED_TRACE(archive);
        try {
            FileRecordHandler handler(log, nullptr, FieldExpander(), archive);
            FAIL() << "the archive was opened";
        } catch (const FileException& e) {
            EXPECT_EQ(1, e.kind());
            EXPECT_EQ(archive, e.path());
        }
    }

    // The installer's own call: the bare "setup.zip" in the current folder.
    char previous[MAX_PATH];
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(temp.path().c_str()));
    try {
        SetupArchive archive;
        archive.open();
        // Does not leave the test as FAIL would, so the previous folder is still restored below.
        ADD_FAILURE() << "opened a setup.zip that is not there";
    } catch (const FileException& e) {
        EXPECT_EQ("setup.zip", e.path());
        EXPECT_EQ(1, e.kind());
    }
    CopyFileA(fixture("placement.zip").c_str(), "setup.zip", FALSE);
    SetupArchive archive;
    EXPECT_NO_THROW(archive.open());
    // Found although other records write the name in small letters: the lookup ignores case. The
    // next line shows that the whole name must match, not just its beginning.
    EXPECT_TRUE(archive.locate("DATA.BIN"));
    EXPECT_FALSE(archive.locate("data.bin.old"));
    // Closing the archive and leaving the folder come before the TempFolder is destroyed, because
    // Windows won't delete an open file or a process's current folder in the ordinary way.
    archive.close();
    SetCurrentDirectoryA(previous);
}

// A typed folder may hold a comma: the fields are split before they are expanded.
TEST_P(Placement, CommaInsideAnExpandedFieldShiftsNothing) {
    folders().process("%C%\\Sub");
    EXPECT_EQ((std::vector<std::string>{at("Games, Puzzles"), at("Games, Puzzles\\Sub")}),
              logged(InstallLog::AppDir));
    files().process("x,data.bin,%C%\\Sub\\f.bin,8,0");
    EXPECT_EQ("data from the archive", readFile(at("Games, Puzzles\\Sub\\f.bin")));
    EXPECT_FALSE(contains(logged(InstallLog::AppFiles), at("Games, Puzzles\\Sub\\f.bin")))
        << "flag 8 was read from the fourth field";
}

TEST_P(Placement, FolderRecordsRecordEveryCreatedLevel) {
    CreateDirectoryA(at("A").c_str(), nullptr);
    folders().process("%T%\\A\\B\\C\\,ignored field");
    folders().process("%T%\\A\\B");  // exists now: nothing new
    log().setCategory(LogCategory::Shared);
    folders().process("%T%\\S");
    folders().process("\\\\server");
    folders().process("\\\\server\\share");
    EXPECT_EQ((std::vector<std::string>{at("A\\B"), at("A\\B\\C")}), logged(InstallLog::AppDir));
    EXPECT_EQ((std::vector<std::string>{at("S")}), logged(InstallLog::AppFolders));
    const std::string text = log().render();
    EXPECT_NE(std::string::npos,
              text.find("[APPDIR]\r\n" + at("A\\B\\C") + "\r\n" + at("A\\B") + "\r\n[REGENTRY]"));
}

TEST_P(Placement, FileFolderChainRecordsOnlyTheDeepestFolder) {
    files().process("x,data.bin,%T%\\P\\Q\\R\\f1.bin");
    files().process("x,data.bin,%T%\\P\\Q\\R\\f2.bin");
    EXPECT_EQ("data from the archive", readFile(at("P\\Q\\R\\f2.bin")));
    EXPECT_EQ((std::vector<std::string>{at("P\\Q\\R")}), logged(InstallLog::AppDir));
    files().process("x,data.bin,%T%\\P\\f3.bin");  // the folder exists: placed, no folder entry
    EXPECT_TRUE(contains(logged(InstallLog::AppFiles), at("P\\f3.bin")));
    EXPECT_EQ(1u, logged(InstallLog::AppDir).size());
    files().process("x,data.bin,f4.bin");  // no folder at all: skipped
    EXPECT_FALSE(contains(logged(InstallLog::AppFiles), "f4.bin"));
}

TEST_P(Placement, FlagsCountRegisterAndHideFromTheLog) {
    const char* kSharedDlls = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    HKEY shared = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &shared, &disposition));
    // Whatever fails below, the counts and marks this test made go again.
    struct Cleanup {
        std::string dir;
        HKEY shared;
        DWORD disposition;
        const char* key;
        ~Cleanup() {
            RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PebrixTests\\Placement");
            RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PebrixTests");
            SharedDllCounter::remove(dir + "\\counted.bin");
            SharedDllCounter::remove(dir + "\\selfreg.dll");
            SharedDllCounter::remove(dir + "\\app.dll");
            RegCloseKey(shared);
            if (disposition == REG_CREATED_NEW_KEY) RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
        }
    } cleanup{dir(), shared, disposition, kSharedDlls};

    log().setCategory(LogCategory::Shared);
    files().process("x,data.bin,%T%\\counted.bin,4,0");
    files().process("x,data.bin,%T%\\counted.bin,4,7");  // kept, yet counted again
    files().process("x,data.bin,%T%\\hidden.bin,8,0");
    files().process("x,selfreg.dll,%T%\\selfreg.dll,2,0");
    files().process("x,plain.dll,%T%\\plain.dll,2,0");  // no DllRegisterServer
    files().process(
        "x,missing.dll,%T%\\selfreg.dll,6,7");  // rule 7: counted, registered, not placed

    DWORD count = 0, size = sizeof count;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(shared, at("counted.bin").c_str(), nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(&count), &size));
    EXPECT_EQ(2u, count);
    count = 0;
    size = sizeof count;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(shared, at("selfreg.dll").c_str(), nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(&count), &size));
    EXPECT_EQ(1u, count) << "rule 7 with flag 4 counts";
    const auto& sharedFiles = logged(InstallLog::SharedFiles);
    EXPECT_EQ(1, std::count(sharedFiles.begin(), sharedFiles.end(), at("counted.bin")));
    EXPECT_FALSE(contains(sharedFiles, at("hidden.bin")));
    EXPECT_EQ("data from the archive", readFile(at("hidden.bin")));
    EXPECT_EQ((std::vector<std::string>{at("selfreg.dll")}), logged(InstallLog::RegDlls));
    EXPECT_TRUE(contains(sharedFiles, at("plain.dll")));

    HKEY marks = nullptr;
    char registered[MAX_PATH] = {};
    DWORD length = sizeof registered - 1;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PebrixTests\\Placement", 0,
                                           KEY_READ, &marks));
    RegQueryValueExA(marks, "Registered", nullptr, nullptr, reinterpret_cast<BYTE*>(registered),
                     &length);
    RegCloseKey(marks);
    EXPECT_EQ(0, lstrcmpiA(at("selfreg.dll").c_str(), registered));

    // An application file counted as shared is listed as a shared file too, so that its removal
    // lowers the count; one without the flag is not.
    log().setCategory(LogCategory::Application);
    files().process("x,data.bin,%T%\\app.dll,4,0");
    files().process("x,data.bin,%T%\\app.bin,0,0");
    EXPECT_EQ(0, SharedDllCounter::decrement(at("app.dll"))) << "counted once";
    EXPECT_TRUE(contains(logged(InstallLog::AppFiles), at("app.dll")));
    EXPECT_TRUE(contains(sharedFiles, at("app.dll")));
    EXPECT_TRUE(contains(logged(InstallLog::AppFiles), at("app.bin")));
    EXPECT_FALSE(contains(sharedFiles, at("app.bin")));
}

}  // namespace
