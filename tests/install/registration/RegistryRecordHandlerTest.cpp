// Registry key and value records, file types and the user data, against the real registry.
#include "TestSetup.h"

#include "install/ErrorLog.h"
#include "install/RegistryRecordHandler.h"
#include "install/log/InstallLog.h"
#include "setup/ProcessState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace regtest;
using Texts = std::vector<std::string>;

namespace {

// Each test starts from this configuration. Settings such as AppDir or CompanyName are added with
// config().set() where a test needs them.
const std::string kIni = crlf({"[GENERAL_INFO]", "ProductName=Registry Test", "[SETUP_INFO]",
                               "DefaultInstallationPath=C:\\PebrixRegistryTest"});

// One handler with its logs over a configuration, and a private key below each root.
class RegistryRecords : public ::testing::Test {
protected:
    // Construction order matters: the error log is built from the install log, and the handler
    // from the configuration and both logs.
    void SetUp() override {
        setup_ = std::make_unique<TestSetup>("registry", kIni, &zip_);
        log_ = std::make_unique<InstallLog>(setup_->config().appDir(), false);
        errors_ = std::make_unique<ErrorLog>(setup_->config().appDir(), *log_);
        handler_ = std::make_unique<RegistryRecordHandler>(setup_->config(), *log_, *errors_);
        // Every key name below derives from this tag, so one run's keys stay apart from another's
        // and can be deleted as whole trees.
        tag_ = uniqueTag();
        base_ = "Software\\PebrixTest\\Registration-" + tag_;
        // Windows allows no new keys directly under HKEY_USERS, so the test key goes inside the
        // .DEFAULT hive, which is always loaded.
        usersBase_ = ".DEFAULT\\" + base_;
        classesBase_ = "PebrixTest.Registration-" + tag_;
    }
    // googletest calls this even after a failed ASSERT, so the registry is cleared whichever way a
    // test ends. All four roots are handled whether or not the test used them.
    void TearDown() override {
        deleteKeyTree(HKEY_CURRENT_USER, base_);
        deleteKeyTree(HKEY_LOCAL_MACHINE, base_);
        deleteKeyTree(HKEY_USERS, usersBase_);
        deleteKeyTree(HKEY_CLASSES_ROOT, classesBase_);
        // The parents shared by all runs come last, since they can only be empty once the tagged
        // trees below them are gone. The HKCR key sits directly under its root and has no such
        // parent.
        deleteEmptyKeys(HKEY_CURRENT_USER, "Software\\PebrixTest", "Software");
        deleteEmptyKeys(HKEY_LOCAL_MACHINE, "Software\\PebrixTest", "Software");
        deleteEmptyKeys(HKEY_USERS, ".DEFAULT\\Software\\PebrixTest", ".DEFAULT\\Software");
    }

    // A new log, error log and handler over the same configuration: the log drops repeats, so
    // a second look at one key needs a log that has not seen it.
    void freshLogs() {
        // The handler goes first and the error log second, because each was built from the objects
        // replaced after it. Registry keys stay as they are, and the new handler does not inherit
        // a mode set with setMode().
        handler_.reset();
        errors_.reset();
        log_ = std::make_unique<InstallLog>(setup_->config().appDir(), false);
        errors_ = std::make_unique<ErrorLog>(setup_->config().appDir(), *log_);
        handler_ = std::make_unique<RegistryRecordHandler>(setup_->config(), *log_, *errors_);
    }

    // The reference belongs to the current log, so it must not be kept across freshLogs().
    const Texts& keys() const { return log_->entries(InstallLog::RegEntry); }
    const Texts& errors() const { return errors_->texts(); }

    // Declared before setup_, which receives its address: members are destroyed in reverse order,
    // so the string outlives the setup, and the logs outlive the handler.
    std::string zip_ = storedZip({});
    std::unique_ptr<TestSetup> setup_;
    std::unique_ptr<InstallLog> log_;
    std::unique_ptr<ErrorLog> errors_;
    std::unique_ptr<RegistryRecordHandler> handler_;
    std::string tag_, base_, usersBase_, classesBase_;
};

// One handler and one log serve all four roots, so the expected entries build up in loop order.
TEST_F(RegistryRecords, KeyRecordCreatesMissingParentsAndRecordsOnlyTheDeepestInEachRoot) {
    const struct {
        const char* root;
        HKEY key;
        std::string path;
    } roots[] = {
        {"HKCU", HKEY_CURRENT_USER, base_},
        {"HKLM", HKEY_LOCAL_MACHINE, base_},
        {"HKU", HKEY_USERS, usersBase_},
        {"HKCR", HKEY_CLASSES_ROOT, classesBase_},
    };
    Texts expected;
    for (const auto& r : roots) {
        SCOPED_TRACE(r.root);
        // A leftover key would make the later checks meaningless: the record would find it rather
        // than create it.
        ASSERT_FALSE(keyExists(r.key, r.path));
        handler_->process(std::string("key,") + r.root + "," + r.path + "\\A\\B");
        EXPECT_TRUE(keyExists(r.key, r.path + "\\A"));
        EXPECT_TRUE(keyExists(r.key, r.path + "\\A\\B"));
        // Only the path ending in \A\B is expected. The parent \A, checked above as created, gets
        // no entry of its own.
        expected.push_back(std::string(r.root) + "," + r.path + "\\A\\B");
    }
    // Comparing the whole list once also catches extra entries and a wrong order.
    EXPECT_EQ(keys(), expected);
    EXPECT_TRUE(errors().empty());
}

TEST_F(RegistryRecords, ExistingKeyIsRecordedOnlyInRegistrationMode) {
    // Puts the key in the registry without a record, so the key record below meets one that
    // already exists.
    ASSERT_TRUE(handler_->createKey(HKEY_CURRENT_USER, "HKCU", base_));
    freshLogs();
    handler_->process("key,HKCU," + base_);
    EXPECT_TRUE(keys().empty()) << "normal mode records a key only when the record created it";

    // The same log can be used again here, because the normal-mode record left no entry that would
    // make this one a repeat.
    handler_->setMode(RegistryRecordHandler::Mode::Registration);
    handler_->process("key,HKCU," + base_);
    EXPECT_EQ(keys(), Texts{"HKCU," + base_});
    EXPECT_TRUE(errors().empty());
}

// The base key is created first, so the value cases fail for the reason under test: one names a
// missing key, the other an unknown type in a key that exists.
TEST_F(RegistryRecords, EveryFailureGivesItsOneErrorText) {
    handler_->process("key,HKCU," + base_);
    const std::string missing = base_ + "\\Missing";
    // Root names and the words key and value are matched by case, and the long root names are
    // refused. A record with a single field is reported for its root, not for its type.
    const struct {
        std::string record;
        std::string error;
    } cases[] = {
        {"key,hklm,Software\\X", "Invalid major key:hklm"},
        {"key,HKEY_LOCAL_MACHINE,Software\\X", "Invalid major key:HKEY_LOCAL_MACHINE"},
        {"lonely", "Invalid major key:lonely"},
        {"entry,HKCU," + base_, "Invalid record type(need key or value):entry"},
        {"Key,HKCU," + base_, "Invalid record type(need key or value):Key"},
        {"value,HKCU," + missing + ",Name,s,data",
         "Cannot create value:key='" + missing + "' value name='Name' value type='s' value='data"},
        {"value,HKCU," + base_ + ",Name,x,1",
         "Cannot create value:key='" + base_ + "' value name='Name' value type='x' value='1"},
        // A key name longer than the registry allows cannot be created.
        {"key,HKCU," + base_ + "\\" + std::string(300, 'k'),
         "Cannot create key:" + base_ + "\\" + std::string(300, 'k')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.substr(0, 80));
        // Counting before and after proves that each record adds exactly one text; back() alone
        // would miss a second one.
        const std::size_t before = errors().size();
        handler_->process(c.record);
        ASSERT_EQ(errors().size(), before + 1);
        EXPECT_EQ(errors().back(), c.error);
    }
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, missing)) << "a value record never creates its key";
    EXPECT_EQ(keys(), Texts{"HKCU," + base_}) << "failures record nothing";
}

TEST_F(RegistryRecords, ValueRecordsStoreEachTypeAndSkipEmptyFields) {
    setup_->config().set("Pair", "a,b");
    handler_->process("key,HKCU," + base_);
    // A REG_DWORD is stored low byte first, so hex ff becomes FF 00 00 00. The explicit length 4
    // is needed because a plain literal would end at its first zero byte.
    const std::string dword1(std::string("\xff\0\0\0", 4));
    // Strings are stored with their terminating zero, so "hello" takes 6 bytes. Data ends at the
    // next comma, so "one,two" stores "one", while the comma that %Pair% brings in survives.
    // Numbers are read as hex with or without 0x, and "zz" gives 0. A single space as binary data
    // is not empty: it writes a value of zero bytes.
    const struct {
        std::string record;
        const char* name;
        DWORD type;
        std::string bytes;
    } cases[] = {
        {"value,HKCU," + base_ + ",Text,s,hello", "Text", REG_SZ, std::string("hello\0", 6)},
        {"value,HKCU," + base_ + ",Cut,String,one,two", "Cut", REG_SZ, std::string("one\0", 4)},
        {"value,HKCU," + base_ + ",Whole,S,%Pair%", "Whole", REG_SZ, std::string("a,b\0", 4)},
        {"value,HKCU," + base_ + ",Hex,d,ff", "Hex", REG_DWORD, dword1},
        {"value,HKCU," + base_ + ",Prefixed,dword,0x10", "Prefixed", REG_DWORD,
         std::string("\x10\0\0\0", 4)},
        {"value,HKCU," + base_ + ",Bad,D,zz", "Bad", REG_DWORD, std::string("\0\0\0\0", 4)},
        {"value,HKCU," + base_ + ",Bytes,b,0A 0B", "Bytes", REG_BINARY, "\x0A\x0B"},
        {"value,HKCU," + base_ + ",Blank,B, ", "Blank", REG_BINARY, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        handler_->process(c.record);
        // Declared inside the loop so that a result from the previous case cannot satisfy this
        // one.
        DWORD type = 0;
        std::string bytes;
        ASSERT_TRUE(readValue(HKEY_CURRENT_USER, base_, c.name, type, bytes));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(bytes, c.bytes);
    }

    // An empty name, type or data writes nothing and reports nothing.
    handler_->process("value,HKCU," + base_ + ",,s,data");
    handler_->process("value,HKCU," + base_ + ",NoType,,data");
    handler_->process("value,HKCU," + base_ + ",NoData,s,");
    DWORD type = 0;
    std::string bytes;
    // An empty name addresses the key's default value, so this shows that the nameless record did
    // not set that either.
    EXPECT_FALSE(readValue(HKEY_CURRENT_USER, base_, "", type, bytes));
    EXPECT_FALSE(readValue(HKEY_CURRENT_USER, base_, "NoType", type, bytes));
    EXPECT_FALSE(readValue(HKEY_CURRENT_USER, base_, "NoData", type, bytes));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(keys(), Texts{"HKCU," + base_}) << "values are never recorded";
}

// The root field may be a variable too, and the log receives the expanded text, not the %Root% and
// %Where% of the record.
TEST_F(RegistryRecords, FieldsAreExpandedAfterSplitting) {
    setup_->config().set("Where", base_ + "\\Sub");
    setup_->config().set("Root", "HKCU");
    handler_->process("key,%Root%,%Where%");
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, base_ + "\\Sub"));
    EXPECT_EQ(keys(), Texts{"HKCU," + base_ + "\\Sub"});
}

// ---- file types ----

class FileTypes : public RegistryRecords {
protected:
    // The base SetUp() must run first, since it sets the tag both names are built from.
    void SetUp() override {
        RegistryRecords::SetUp();
        extension_ = ".pbx" + tag_;
        programId_ = "PebrixTest.Document-" + tag_;
    }
    // These two keys lie directly under HKEY_CLASSES_ROOT, outside the tree the base TearDown()
    // removes.
    void TearDown() override {
        deleteKeyTree(HKEY_CLASSES_ROOT, extension_);
        deleteKeyTree(HKEY_CLASSES_ROOT, programId_);
        RegistryRecords::TearDown();
    }
    // Reads the unnamed value of a key. A failed read marks the test as failed and names the path,
    // but the test carries on; ASSERT cannot be used in a function that returns a value.
    std::string defaultValue(const std::string& path) {
        std::string value;
        EXPECT_TRUE(readString(HKEY_CLASSES_ROOT, path, "", value)) << path;
        return value;
    }
    std::string extension_, programId_;
};

// The result is still true: an extension already present counts as handled. The key is made
// without a default value, so any program ID found in it would have come from the record.
TEST_F(FileTypes, ExistingExtensionChangesAndRecordsNothing) {
    ASSERT_TRUE(handler_->createKey(HKEY_CLASSES_ROOT, "HKCR", extension_));
    EXPECT_TRUE(handler_->processFileType(extension_ + "," + programId_ + ",Doc,\"x.exe\" \"%1\""));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, programId_));
    std::string value;
    EXPECT_FALSE(readString(HKEY_CLASSES_ROOT, extension_, "", value));
    // This also shows that calling createKey() directly adds no entry to the log.
    EXPECT_TRUE(keys().empty());
}

TEST_F(FileTypes, FiveKeysWithoutIconSixWithIconAndIndex) {
    // The folder contains a comma on purpose: expanding the record before splitting it would break
    // the command and the icon path apart.
    setup_->config().set("AppDir", "C:\\Games, Puzzles\\Golf");
    const std::string command = programId_ + "\\shell\\open\\command";
    EXPECT_TRUE(handler_->processFileType(extension_ + "," + programId_ +
                                          ",Golf course,\"%AppDir%\\golf.exe\" \"%1\""));
    EXPECT_EQ(defaultValue(extension_), programId_);
    EXPECT_EQ(defaultValue(programId_), "Golf course");
    // The comma inside AppDir and the %1 survive, since each field is expanded on its own.
    EXPECT_EQ(defaultValue(command), "\"C:\\Games, Puzzles\\Golf\\golf.exe\" \"%1\"");
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, programId_ + "\\DefaultIcon"));
    // Every key made is recorded, those on the way to the command too, so removal can take the
    // file type away again.
    const Texts made = {"HKCR," + extension_, "HKCR," + programId_,
                        "HKCR," + programId_ + "\\shell", "HKCR," + programId_ + "\\shell\\open",
                        "HKCR," + command};
    EXPECT_EQ(keys(), made);

    // The extension must go before each further record, or processFileType() would stop at the
    // existing key. The program key is left in place to be overwritten.
    deleteKeyTree(HKEY_CLASSES_ROOT, extension_);
    freshLogs();
    EXPECT_TRUE(handler_->processFileType(extension_ + "," + programId_ +
                                          ",Golf,cmd,%AppDir%\\golf.ico,2"));
    EXPECT_EQ(defaultValue(programId_ + "\\DefaultIcon"), "C:\\Games, Puzzles\\Golf\\golf.ico,2");
    Texts withIcon = made;
    // The icon key is made after the command key, so its entry comes last.
    withIcon.push_back("HKCR," + programId_ + "\\DefaultIcon");
    EXPECT_EQ(keys(), withIcon)
        << "an existing program key is overwritten and recorded all the same";

    deleteKeyTree(HKEY_CLASSES_ROOT, extension_);
    EXPECT_TRUE(handler_->processFileType(extension_ + "," + programId_ + ",Golf,cmd,golf.ico"));
    EXPECT_EQ(defaultValue(programId_ + "\\DefaultIcon"), "golf.ico") << "no index, no comma";
    EXPECT_TRUE(errors().empty()) << "file types never report";
}

// ---- user data ----

class UserData : public RegistryRecords {
protected:
    void SetUp() override {
        RegistryRecords::SetUp();
        // The tag goes into the company level, the topmost one a test owns, so its whole tree can
        // be deleted without touching other entries beside it.
        company_ = "PebrixTestCo-" + tag_;
        SetupConfig& config = setup_->config();
        config.set("CompanyName", company_);
        config.set("ProductName", "Golf");
        config.set("ProductVersion", "1.0");
        config.set("AppDir", "C:\\Games\\Golf");
        config.set("OutputProgramGroup", "Games\\Golf");
    }
    void TearDown() override {
        // The user data lies outside base_, so it is removed here, followed by the fixed levels
        // above it if they are empty.
        deleteKeyTree(HKEY_LOCAL_MACHINE, prefix_ + company_);
        deleteEmptyKeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software\\Dorrik\\UserData",
                        "SOFTWARE");
        RegistryRecords::TearDown();
    }
    const std::string prefix_ = "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\";
    std::string company_;
};

TEST_F(UserData, ThreeLevelsRecordedAndFourValues) {
    SetupConfig& config = setup_->config();
    // createKey() itself records nothing, so the company entry expected below must come from
    // writeUserData() meeting an existing key.
    handler_->createKey(HKEY_LOCAL_MACHINE, "HKLM",
                        prefix_ + company_);  // existing levels are recorded too
    handler_->writeUserData(config, setup::kSetupVersion);

    const std::string key = prefix_ + company_ + "\\Golf\\1.0";
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(keys(), (Texts{"HKLM," + prefix_ + company_, "HKLM," + prefix_ + company_ + "\\Golf",
                             "HKLM," + key}));
    std::string value;
    ASSERT_TRUE(readString(HKEY_LOCAL_MACHINE, key, "AppDir", value));
    EXPECT_EQ(value, "C:\\Games\\Golf");
    ASSERT_TRUE(readString(HKEY_LOCAL_MACHINE, key, "AppShortcutFolder", value));
    EXPECT_EQ(value, "Games\\Golf");
    ASSERT_TRUE(readString(HKEY_LOCAL_MACHINE, key, "InstallSource", value));
    // The install source is the folder of the running program, here the test executable: its full
    // path cut before the last backslash.
    char module[MAX_PATH];
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    EXPECT_EQ(value, folder.substr(0, folder.rfind('\\')));
    ASSERT_TRUE(readString(HKEY_LOCAL_MACHINE, key, "InstallerVersion", value));
    // Spelled out as a literal, so a change of setup::kSetupVersion has to be repeated here.
    EXPECT_EQ(value, "1.4.1");
}

TEST_F(UserData, EmptyShortcutFolderIsNotWrittenAndAnEmptyLevelEndsTheChain) {
    SetupConfig& config = setup_->config();
    config.set("OutputProgramGroup", "");
    handler_->writeUserData(config, setup::kSetupVersion);
    const std::string key = prefix_ + company_ + "\\Golf\\1.0";
    std::string value;
    // Only the empty value is left out; the ones beside it are still written.
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, key, "AppShortcutFolder", value));
    EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, key, "AppDir", value));
    EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, key, "InstallerVersion", value));

    // Clears the first half's keys and log, so the entries below can only come from the second
    // call.
    deleteKeyTree(HKEY_LOCAL_MACHINE, prefix_ + company_);
    freshLogs();
    config.set("ProductVersion", "");
    handler_->writeUserData(config, setup::kSetupVersion);
    // A recorded path ending in a backslash would name the product key's parent.
    EXPECT_EQ(keys(),
              (Texts{"HKLM," + prefix_ + company_, "HKLM," + prefix_ + company_ + "\\Golf"}));
    // With the version level missing, the values are dropped too, not written one level higher
    // into the product key.
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, prefix_ + company_ + "\\Golf", "AppDir", value));
}

}  // namespace
