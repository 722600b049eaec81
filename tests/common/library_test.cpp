// Loading libraries for their versions and their self-registration, with real test libraries:
// versioned ones, one without entry points, one whose entry points fault, one whose start-up
// code faults and one that needs a library that does not exist.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>

#include "TestFiles.h"
#include "UiDriver.h"
#include "common/FileVersionInfo.h"
#include "common/GuardedCall.h"
#include "common/ModuleFileName.h"
#include "common/ServerRegistration.h"

namespace {

std::string lib(const char* name) { return ui::buildPath(std::string("tests/common/") + name); }

bool loaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

}  // namespace

TEST(GuardedCall, ReturnsTheCodeOfAFaultTheCallLeftUnhandled) {
    int value = 0;
    EXPECT_EQ(0u, guardedCall([](void* p) { *static_cast<int*>(p) = 42; }, &value));
    EXPECT_EQ(42, value);
    EXPECT_EQ(static_cast<std::uint32_t>(EXCEPTION_ACCESS_VIOLATION),
              guardedCall([](void*) { *static_cast<volatile int*>(nullptr) = 1; }, nullptr));
    // A raised error that may not be continued (as foreign C++ throws are) is taken as well.
    EXPECT_EQ(0xE0001234u,
              guardedCall(
                  [](void*) { RaiseException(0xE0001234u, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
                  nullptr));
    // A fault inside an inner guard stays there; the outer call returns normally.
    EXPECT_EQ(0u, guardedCall(
                      [](void* p) {
                          *static_cast<std::uint32_t*>(p) = guardedCall(
                              [](void*) { *static_cast<volatile int*>(nullptr) = 1; }, nullptr);
                      },
                      &value));
    EXPECT_EQ(static_cast<int>(EXCEPTION_ACCESS_VIOLATION), value);
    // The thread's handler chain is whole again: our own exceptions still work.
    EXPECT_THROW(throw std::runtime_error("after faults"), std::runtime_error);
}

TEST(FileVersionInfo, ReadsTheFixedRecordOfVersionedLibraries) {
    FileVersionInfo a(lib("versioned_a.dll"));
    FileVersionInfo b(lib("versioned_b.dll"));
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    EXPECT_EQ(0xFEEF04BDu, a.fixed().dwSignature);
    EXPECT_EQ(0x00010002u, a.fixed().dwFileVersionMS);
    EXPECT_EQ(0x00030004u, a.fixed().dwFileVersionLS);
    EXPECT_EQ(0x0001000Au, b.fixed().dwFileVersionMS);
    EXPECT_EQ(0u, b.fixed().dwFileVersionLS);
    EXPECT_EQ(static_cast<DWORD>(VFT_DLL), a.fixed().dwFileType);
    // 1.2.3.4 is older than 1.10.0.0: the halves compare as numbers, not as text.
    EXPECT_LT(compareFileVersions(a.fileVersion(), b.fileVersion()), 0);
    EXPECT_FALSE(loaded(lib("versioned_a.dll")));  // released again
}

TEST(FileVersionInfo, FilesWithoutAVersionAreNotValid) {
    fixture::TempDir dir("common-version");
    fixture::writeFile(dir.file("readme.txt"), "FILEVERSION 1,2,3,4\r\n");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"text file", dir.file("readme.txt")},
        {"missing file", dir.file("missing.dll")},
        {"library without version resource", lib("plain_lib.dll")},
        {"library whose dependency is missing", lib("absent_import.dll")},
        {"library whose start-up code faults", lib("attach_fault.dll")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileVersionInfo info(c.path);
        EXPECT_FALSE(info.valid());
        EXPECT_EQ(0u, info.fixed().dwSignature);
        EXPECT_EQ(0u, info.fixed().dwFileVersionMS);
        EXPECT_FALSE(loaded(c.path));
    }
}

class ServerRegistration : public testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableA("PEBRIX_TESTLIB_KEY", key_.subKey().c_str()); }
    void TearDown() override { SetEnvironmentVariableA("PEBRIX_TESTLIB_KEY", nullptr); }
    bool registered() const {
        return fixture::regValueExists(key_.root(), key_.subKey(), "Registered");
    }
    fixture::TestRegKey key_;
};

TEST_F(ServerRegistration, CallsTheEntryPointsWhoseResultIsNotExamined) {
    std::string folder = currentDirectory();
    // DllRegisterServer of this library writes its value and then reports an error.
    EXPECT_TRUE(registerServer(lib("regserver_ok.dll")));
    EXPECT_TRUE(registered());
    EXPECT_FALSE(loaded(lib("regserver_ok.dll")));
    // DllUnregisterServer removes it and moves the current folder, which comes back.
    EXPECT_TRUE(unregisterServer(lib("regserver_ok.dll")));
    EXPECT_FALSE(registered());
    EXPECT_EQ(folder, currentDirectory());
    EXPECT_FALSE(loaded(lib("regserver_ok.dll")));
}

TEST_F(ServerRegistration, FailsForFilesThatCannotRegister) {
    fixture::TempDir dir("common-register");
    fixture::writeFile(dir.file("notalibrary.dll"), "MZ but not really\r\n");
    std::string folder = currentDirectory();
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"library without entry points", lib("versioned_a.dll")},
        {"entry points that fault", lib("regserver_fault.dll")},
        {"start-up code that faults", lib("attach_fault.dll")},
        {"dependency missing", lib("absent_import.dll")},
        {"not a library", dir.file("notalibrary.dll")},
        {"missing file", dir.file("missing.dll")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(registerServer(c.path));
        EXPECT_FALSE(loaded(c.path));
        EXPECT_FALSE(unregisterServer(c.path));
        EXPECT_FALSE(loaded(c.path));
        // The faulting DllUnregisterServer moved the folder before it faulted.
        EXPECT_EQ(folder, currentDirectory());
    }
    EXPECT_FALSE(registered());
    // After faults inside foreign code the process carries on as usual.
    EXPECT_TRUE(registerServer(lib("regserver_ok.dll")));
    EXPECT_TRUE(unregisterServer(lib("regserver_ok.dll")));
}
