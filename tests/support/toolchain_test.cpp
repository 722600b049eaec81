// Proves that a cross-built test program runs under Wine and sees a Windows system.
#include <gtest/gtest.h>
#include <windows.h>

TEST(Toolchain, RunsAsA32BitWindowsProgram) {
    EXPECT_EQ(sizeof(void*), 4u);
    char windir[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windir, sizeof windir), 0u);
}
