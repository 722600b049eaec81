// Pieces of the uninstaller linked directly: its document.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "common/ModelException.h"
#include "tools/uidriver/TestFiles.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"

namespace {

// Writes a small setup.log to a temporary folder, opens it through the document and compares the
// product name, the numbered texts and the folder. Opening comes first, since asking for the log
// earlier throws.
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
    // The log holds a backslash and an r as two characters; the document turns them into "\n\r",
    // line feed first.
    EXPECT_EQ(document.text(TXT_UN_REMOVAL_INCOMPLETE), "Left over.\n\rSee below.");
    EXPECT_EQ(document.text(TXT_UN_DETAILS_CLOSE), "") << "a missing text is empty";
    EXPECT_EQ(document.applicationFolder(), folder.path() + "\\");
}

}  // namespace
