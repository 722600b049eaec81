// Unregistration mode: every [REGDLLS] library is unregistered in a process of its own, and
// libraries it cannot handle are skipped.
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

TEST(UnregistrationMode, WithoutALogNothingHappens) {
    fixture::TempDir root("unreg");
    ui::Process process =
        ui::Process::start("\"" + uninstallProgram() + "\" \"" + root.path() + "\\", root.path());
    const std::optional<DWORD> code = process.waitForExit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

}  // namespace
