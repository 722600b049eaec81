// The installer's error classes: the last-error value captured when the object is built, the
// out-of-memory handler, and what the top-level report makes of each exception.
#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <stdexcept>
#include <vector>
#include <type_traits>

#include "common/ErrorReport.h"
#include "common/FileException.h"
#include "common/OutOfMemoryHandler.h"
#include "common/WinException.h"

// Checks three links in the installer's error path. WinException must store the thread's last
// error while it is being built, the installed new handler must turn a failed allocation into a
// WinException, and describeSetupError must turn whatever exception it is handed into a message
// text and a caption. The tests provoke real failures or set the last error themselves, so the
// expected codes are known in advance.
static_assert(!std::is_polymorphic<WinException>::value,
              "the installer's WinException has no base");

TEST(WinException, KeepsTheCodeOfTheFailedCallNotOfALaterOne) {
    ASSERT_FALSE(::DeleteFileA("C:\\no such folder\\no such file.txt"));
    // Nothing may run between the failed delete and this construction, because another API call
    // could replace the last error.
    WinException e("Couldn't initialize COM");
    ::SetLastError(ERROR_SUCCESS);
    ::CloseHandle(INVALID_HANDLE_VALUE);  // any later call changes the last error
    // The copy is made after the last error has changed, so finding code 3 in it shows that
    // copying carries the stored value over.
    WinException copy = e;
    EXPECT_EQ(static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND), copy.code());
    EXPECT_STREQ("Couldn't initialize COM", copy.message());
}

TEST(OutOfMemoryHandler, AFailedAllocationThrowsWinExceptionOutOfMemory) {
    // The new handler is shared by the whole process, so the old one is kept here and put back at
    // the end; otherwise later tests would run with the installer's handler.
    std::new_handler previous = std::set_new_handler(nullptr);
    installOutOfMemoryHandler();
    volatile std::size_t huge = 0x7FFFFFF0u;  // more than a 32-bit process can have
    bool caughtAsWin = false;
    try {
        char* p = new char[huge];
        delete[] p;
    } catch (const WinException& e) {
        caughtAsWin = true;
        EXPECT_STREQ("Out of memory", e.message());
    }
    EXPECT_TRUE(caughtAsWin);
    // Library code that expects std::bad_alloc still gets it.
    EXPECT_THROW({ std::vector<char> big(huge); }, std::bad_alloc);
    std::set_new_handler(previous);
}

TEST(ErrorReport, DescribesEachKindOfEscapedException) {
    auto capture = [](auto&& thrower) {
        try {
            thrower();
        } catch (...) {
            // Holding each exception as an exception_ptr lets unrelated types, even a plain int,
            // share one table.
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* text;
        const char* caption;
    } cases[] = {
        {"WinException", capture([] {
             ::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
             // The code set just before the throw, 1410, must reappear in the report's text.
             throw WinException("RegisterClassEx");
         }),
         "RegisterClassEx, Error 1410", "Exception"},
        {"FileException", capture([] { throw FileException("setup.zip", FileNotFound); }),
         "File not found: \"setup.zip\"", "Error"},
        {"FileException of an unknown kind", capture([] { throw FileException("a.log", 7); }),
         "Unknown error: \"a.log\"", "Error"},
        {"out of memory", capture([] {
             ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
             OutOfMemoryHandler();
         }),
         "Out of memory, Error 8", "Exception"},
        {"anything else", capture([] { throw 42; }), "Unknown", "Exception"},
        {"std::exception", capture([] { throw std::runtime_error("x"); }), "Unknown", "Exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorBox box = describeSetupError(c.error);
        EXPECT_EQ(c.text, box.text);
        EXPECT_EQ(c.caption, box.caption);
    }
}
