// Unregistration mode: the [REGDLLS] libraries that are the log's own application files are
// unregistered in a process of its own, libraries it cannot handle are skipped, and a library
// the log does not list as one of its files is never touched.
#include <gtest/gtest.h>

#include "tests/uninstall/UninstallTestSupport.h"

namespace {

using namespace untest;

const char kProbeKey[] = "Software\\PebrixTests\\UninstallRegistrationProbe";

TEST(UnregistrationMode, SkipsWhatItCannotUnregisterAndGoesOn) {
    fixture::TempDir root("unreg");
    const std::string app = root.path() + "\\App Folder\\";
    const std::string faulting = copyBuildFile("tests/uninstall/uninstall_faulting.dll",
                                               root.path() + "\\App Folder", "faulting.dll");
    const std::string plain = copyBuildFile("tests/uninstall/uninstall_plain.dll",
                                            root.path() + "\\App Folder", "plain.dll");
    const std::string probe = copyBuildFile("tests/uninstall/uninstall_probe.dll",
                                            root.path() + "\\App Folder", "probe.dll");
    const std::string text = app + "notes.dll";
    fixture::writeFile(text, "not a library");
    fixture::setRegString(HKEY_CURRENT_USER, kProbeKey, "v", "registered");

    LogFixture log;
    log.regDlls = {faulting, text, app + "missing.dll", plain, probe};
    log.appFiles = log.regDlls;
    log.write(app);

    // The removal starts it exactly so: the folder after an opening quote only.
    ui::Process process =
        ui::Process::start("\"" + uninstallProgram() + "\" \"" + app, root.path());
    const std::optional<DWORD> code = process.waitForExit();
    ASSERT_TRUE(code.has_value()) << ui::describeWindows(process.id());
    EXPECT_EQ(*code, 0u);
    EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, kProbeKey))
        << "the library after the faulting one was unregistered";
    fixture::deleteRegTree(HKEY_CURRENT_USER, kProbeKey);
}

// An edited log whose [REGDLLS] names a library that is none of its files (a system library,
// another product's), or one of its shared files, which only the removal may decide about.
TEST(UnregistrationMode, LeavesLibrariesThatAreNotOnlyItsApplicationFiles) {
    fixture::TempDir root("unreg");
    const std::string app = root.path() + "\\App Folder\\";
    const std::string probe =
        copyBuildFile("tests/uninstall/uninstall_probe.dll", root.path() + "\\System", "probe.dll");
    const std::string start = "\"" + uninstallProgram() + "\" \"" + app;
    struct Case {
        const char* name;
        std::vector<std::string> appFiles, sharedFiles;
        std::string argumentTail;  // after the folder's backslash
        bool unregistered;
    };
    const Case cases[] = {
        {"not a file of the log", {app + "game.exe"}, {}, "", false},
        {"a shared file", {probe}, {probe}, "", false},
        {"a shared file, named by its index", {}, {probe}, "0", true},
        {"not a file of the log, named by its index", {}, {}, "0", false},
        {"an index past the end", {probe}, {}, "1", false},
        {"not an index", {probe}, {}, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::setRegString(HKEY_CURRENT_USER, kProbeKey, "v", "registered");
        LogFixture log;
        log.regDlls = {probe};
        log.appFiles = c.appFiles;
        log.sharedFiles = c.sharedFiles;
        log.write(app);
        ui::Process process = ui::Process::start(start + c.argumentTail, root.path());
        ASSERT_EQ(process.waitForExit().value_or(99), 0u);
        EXPECT_EQ(!fixture::regKeyExists(HKEY_CURRENT_USER, kProbeKey), c.unregistered);
    }
    fixture::deleteRegTree(HKEY_CURRENT_USER, kProbeKey);
}

TEST(UnregistrationMode, WithoutALogNothingHappens) {
    fixture::TempDir root("unreg");
    ui::Process process =
        ui::Process::start("\"" + uninstallProgram() + "\" \"" + root.path() + "\\", root.path());
    const std::optional<DWORD> code = process.waitForExit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

}  // namespace
