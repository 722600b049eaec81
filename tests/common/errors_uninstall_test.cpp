// The uninstaller's copy of the error classes: both derive from AppException, whose kind tells
// its report what it holds; the out-of-memory error arrives as kind 0 as well.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/AppException.h"
#include "common/FileException.h"
#include "common/OutOfMemoryHandler.h"
#include "common/WinException.h"

// Checks that the uninstaller's errors can all be caught as AppException and then told apart by
// appKind. Throwers for each kind run through one catch clause, which downcasts according to the
// kind, and a separate test confirms that the last error is still captured under the shared base.
static_assert(std::is_base_of<AppException, WinException>::value, "uninstaller's WinException");
static_assert(std::is_base_of<AppException, FileException>::value, "uninstaller's FileException");

TEST(UninstallErrors, OneCatchClauseTellsTheKinds) {
    struct Case {
        const char* name;
        void (*thrower)();
        int appKind;
    } cases[] = {
        {"WinException",
         [] {
             ::SetLastError(5);
             throw WinException("RegisterClassEx");
         },
         0},
        {"FileException", [] { throw FileException("setup.log", FileCannotOpen); }, 1},
        {"out of memory", [] { OutOfMemoryHandler(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.thrower();
            // Without this, a thrower that returned normally would let its case pass unnoticed.
            ADD_FAILURE() << "nothing thrown";
        } catch (const AppException& e) {
            EXPECT_EQ(c.appKind, e.appKind());
            // The kind must be checked before the cast: static_cast does no run-time check, so a
            // wrong kind would read the object as the wrong class.
            if (e.appKind() == AppException::Win) {
                const auto& w = static_cast<const WinException&>(e);
                EXPECT_TRUE(w.message() != nullptr);
            } else {
                const auto& f = static_cast<const FileException&>(e);
                EXPECT_EQ("setup.log", f.path());
                EXPECT_EQ(FileCannotOpen, f.kind());
            }
        }
    }
}

TEST(UninstallErrors, WinExceptionStillCapturesTheLastError) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    WinException e("Couldn't initialize COM");
    EXPECT_EQ(5u, e.code());
    EXPECT_EQ(0, e.appKind());
}
