// Pieces of the uninstaller linked directly: its top-level report table and its document.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "common/FileException.h"
#include "common/OutOfMemoryHandler.h"
#include "common/WinException.h"
#include "tools/uidriver/TestFiles.h"
#include "uninstall/ModelException.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallErrorReport.h"
#include "uninstall/UninstallIds.h"

namespace {

using uninstall::describeError;

template <typename E>
std::exception_ptr thrown(E error) {
    return std::make_exception_ptr(error);
}

TEST(UninstallErrorReport, EachKindGetsItsBox) {
    SetLastError(1410);
    const WinException win("RegisterClassEx");
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool box;
        const char* text;
    };
    const Case cases[] = {
        {"WinException", thrown(win), true, "RegisterClassEx, Error 1410"},
        {"ModelException", thrown(ModelException(ModelException::Busy)), true, "Model Exception"},
        {"FileException: the missing log has shown its own box",
         thrown(FileException("setup.log", 2)), false, ""},
        {"anything else", thrown(std::runtime_error("x")), true, "Unknown"},
        {"an int", thrown(42), true, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = describeError(c.error);
        ASSERT_EQ(box.has_value(), c.box);
        if (!c.box) continue;
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->caption, "Exception");
    }
}

TEST(UninstallErrorReport, OutOfMemoryIsReportedAsAWindowsError) {
    SetLastError(8);
    const auto box = describeError(thrown(OutOfMemoryError()));
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text.compare(0, 22, "Out of memory, Error 8"), 0) << box->text;
}

TEST(UninstallDocument, TextsByNumberWithEscapesExpanded) {
    fixture::TempDir folder("undoc");
    fixture::writeFile(
        folder.file("setup.log"),
        "[COMMON]\r\nApplication_Name=Fairway\r\n1203=Left over.\\rSee below.\r\n1204=Done\r\n"
        "[SHAREDFILES]\r\n");
    uninstall::UninstallDocument document;
    EXPECT_THROW(document.log(), ModelException) << "no log before open";
    document.open(folder.path() + "\\");
    EXPECT_EQ(document.productName(), "Fairway");
    EXPECT_EQ(document.text(TXT_UN_REMOVAL_COMPLETE), "Done");
    EXPECT_EQ(document.text(TXT_UN_REMOVAL_INCOMPLETE), "Left over.\n\rSee below.");
    EXPECT_EQ(document.text(TXT_UN_DETAILS_CLOSE), "") << "a missing text is empty";
    EXPECT_EQ(document.applicationFolder(), folder.path() + "\\");
}

}  // namespace
