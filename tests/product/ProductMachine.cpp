// What the Pebrix product may touch on a machine (see ProductMachine.h).
#include "tests/product/ProductMachine.h"

#include "tools/uidriver/TestFiles.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <vector>

namespace product {

namespace {

// "present" or "missing": a branch snapshot is empty for a missing key and for an empty one
// alike, and an empty key left behind is a trace too.
std::string keyPresence(HKEY root, const char* subKey) {
    // Any failure to open counts as "missing", a refused access as well as an absent key.
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "missing";
    RegCloseKey(key);
    return "present";
}

}  // namespace

MachineState MachineState::read() {
    using fixture::folderSnapshot;
    using fixture::registrySnapshot;
    MachineState s;
    // One line per root, each ending in "present" or "missing", so a key that appears or vanishes
    // shows up as a changed line in the diff.
    s.topKeys = "HKLM\\SOFTWARE\\Halvane Software " +
                keyPresence(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software") +
                "\nHKCU\\Software\\Halvane Software " +
                keyPresence(HKEY_CURRENT_USER, "Software\\Halvane Software") + "\n";
    s.programFiles = folderSnapshot(specialFolder(CSIDL_PROGRAM_FILES));
    s.programs = folderSnapshot(specialFolder(CSIDL_PROGRAMS));
    s.commonPrograms = folderSnapshot(specialFolder(CSIDL_COMMON_PROGRAMS));
    // The same branch name is read under two roots: this is the machine's, companyUser below is
    // the current user's. Each must be compared with its own counterpart.
    s.halvane = registrySnapshot(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software");
    s.uninstallKeys = registrySnapshot(HKEY_LOCAL_MACHINE,
                                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    s.companyUser = registrySnapshot(HKEY_CURRENT_USER, "Software\\Halvane Software");
    s.sharedDlls = registrySnapshot(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");
    return s;
}

// Takes the earlier state first. Each field that read() fills needs its own line here, or a change
// in it goes unnoticed.
void expectSame(const MachineState& before, const MachineState& after) {
    // Uses EXPECT, not ASSERT, so the remaining parts are still compared after one differs.
    auto same = [](const char* what, const std::string& a, const std::string& b) {
        std::vector<std::string> diff = fixture::snapshotDiff(a, b);
        std::string text;
        for (const std::string& line : diff) text += line + "\n";
        EXPECT_TRUE(diff.empty()) << what << " changed:\n" << text;
    };
    same("Program Files", before.programFiles, after.programFiles);
    same("Start menu programs", before.programs, after.programs);
    same("all users' Start menu programs", before.commonPrograms, after.commonPrograms);
    same("HKLM\\SOFTWARE\\Halvane Software", before.halvane, after.halvane);
    same("the uninstall entries", before.uninstallKeys, after.uninstallKeys);
    same("HKCU\\Software\\Halvane Software", before.companyUser, after.companyUser);
    same("SharedDLLs", before.sharedDlls, after.sharedDlls);
    // Catches what the branch comparisons cannot. If removal leaves an empty machine key behind,
    // its branch snapshot is "" before and after, but this text goes from "missing" to "present".
    same("the product's top registry keys", before.topKeys, after.topKeys);
}

}  // namespace product
