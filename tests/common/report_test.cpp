// The installer's top-level report on screen: one warning box without owner per escaped
// exception, and exit code -1 afterwards.
#include <gtest/gtest.h>

#include "UiDriver.h"

namespace {

// One row of the table. The argument goes to the probe on its command line and also names the
// screenshot and the generated test, so it must be unique and hold only letters, digits or
// underscores.
struct ReportCase {
    const char* argument;
    const char* text;
    const char* caption;
};

class ReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportTest, ShowsOneWarningBoxAndEndsWithMinusOne) {
    const ReportCase& c = GetParam();
    ui::Process probe = ui::Process::start(
        ui::quoteArgument(ui::buildPath("tests/common/common_report_probe.exe")) + " " +
        c.argument);
    std::optional<ui::MessageBoxInfo> box = ui::waitForMessageBox(probe.id());
    // Stops the test here when no box appeared, because the checks below dereference it.
    ASSERT_TRUE(box) << ui::describeWindows(probe.id());
    ui::saveScreenshot(box->window, std::string("common_report_") + c.argument);
    // A match at position 0 is the only one this search accepts, so it means "starts with": the
    // number after "Error " is left open.
    if (std::string(c.argument) == "memory")
        EXPECT_EQ(0u, box->text.rfind(c.text, 0)) << box->text;  // the code is the system's
    else
        EXPECT_EQ(c.text, box->text);
    EXPECT_EQ(c.caption, box->caption);
    EXPECT_EQ(ui::MessageIcon::Warning, box->icon);
    EXPECT_EQ(std::vector<int>{IDOK}, box->buttons);
    EXPECT_EQ(nullptr, GetWindow(box->window, GW_OWNER));
    // The box has to be closed before the wait below, as the probe stays alive while it is shown.
    ASSERT_TRUE(ui::dismissMessageBox(box->window, IDOK));
    // Exit codes are unsigned, so -1 is read back as 0xFFFFFFFF.
    EXPECT_EQ(std::optional<DWORD>(0xFFFFFFFFu), probe.waitForExit());
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, ReportTest,
    testing::Values(ReportCase{"win", "Couldn't initialize COM, Error 5", "Exception"},
                    ReportCase{"file", "File not found: \"setup.zip\"", "Error"},
                    ReportCase{"percent", "Can not open file: \"C:\\100%s%n%x\\Setup.ini\"",
                               "Error"},
                    ReportCase{"memory", "Out of memory, Error ", "Exception"},
                    ReportCase{"other", "Unknown", "Exception"}),
    [](const testing::TestParamInfo<ReportCase>& info) {
        return std::string(info.param.argument);
    });

}  // namespace
