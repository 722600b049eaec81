// The error family: the last-error value captured when the object is built, the out-of-memory
// handler, and what each program's top-level report makes of each exception.
#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <stdexcept>
#include <vector>
#include <type_traits>

#include "common/ConfigurationError.h"
#include "common/ErrorReport.h"
#include "common/FileException.h"
#include "common/ModelException.h"
#include "common/OutOfMemoryHandler.h"
#include "common/Thread.h"
#include "common/WinException.h"
#include "UiDriver.h"

// One root for every error of ours, in every program alike.
static_assert(std::is_base_of<AppException, WinException>::value, "WinException");
static_assert(std::is_base_of<AppException, FileException>::value, "FileException");
static_assert(std::is_base_of<AppException, ModelException>::value, "ModelException");
static_assert(std::is_base_of<AppException, ConfigurationError>::value, "ConfigurationError");
static_assert(std::is_base_of<AppException, thread::GenericError>::value, "thread errors");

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

TEST(ErrorReport, EachProgramsBoxForEachKindOfEscapedException) {
    auto capture = [](auto&& thrower) {
        try {
            thrower();
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    // uninstallText null: the uninstaller shows no box.
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* text;
        const char* caption;
        const char* uninstallText;
    } cases[] = {
        {"WinException", capture([] {
             ::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
             throw WinException("RegisterClassEx");
         }),
         "RegisterClassEx, Error 1410", "Exception", "RegisterClassEx, Error 1410"},
        {"FileException: the uninstaller's missing log has shown its own box",
         capture([] { throw FileException("setup.zip", FileNotFound); }),
         "File not found: \"setup.zip\"", "Error", nullptr},
        {"FileException of an unknown kind",
         capture([] { throw FileException("a.log", static_cast<FileErrorKind>(7)); }),
         "Unknown error: \"a.log\"", "Error", nullptr},
        {"out of memory", capture([] {
             ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
             OutOfMemoryHandler();
         }),
         "Out of memory, Error 8", "Exception", "Out of memory, Error 8"},
        {"ModelException", capture([] { throw ModelException(ModelException::Busy); }),
         "Model Exception", "Exception", "Model Exception"},
        {"thread error", capture([] { throw thread::Thread::Error("Can't create thread."); }),
         "Unknown", "Exception", "Unknown"},
        {"anything else", capture([] { throw 42; }), "Unknown", "Exception", "Unknown"},
        {"std::exception", capture([] { throw std::runtime_error("x"); }), "Unknown", "Exception",
         "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ErrorBox> setup = describeError(c.error, kSetupErrorPolicy);
        ASSERT_TRUE(setup.has_value());
        EXPECT_EQ(c.text, setup->text);
        EXPECT_EQ(c.caption, setup->caption);
        const std::optional<ErrorBox> uninstall = describeError(c.error, kUninstallErrorPolicy);
        ASSERT_EQ(c.uninstallText != nullptr, uninstall.has_value());
        if (!uninstall) continue;
        EXPECT_EQ(c.uninstallText, uninstall->text);
        EXPECT_EQ(c.caption, uninstall->caption);
    }
}

TEST(ErrorReport, AConfigurationErrorShowsItsMessage) {
    const std::optional<ErrorBox> box = describeError(
        std::make_exception_ptr(ConfigurationError(kNoTargetFolderMessage)), kSetupErrorPolicy);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(kNoTargetFolderMessage, box->text);
    EXPECT_EQ("Error", box->caption);
}

// Threads that parked an error and ended leave the program whole: it ends, by itself, while
// another thread keeps reusing the memory that ended threads give back.
TEST(ErrorCarrier, ThreadsThatCarriedAnErrorEndWithoutHarmToTheProgram) {
    ui::Process probe = ui::Process::start(
        ui::quoteArgument(ui::buildPath("tests/common/common_carrier_probe.exe")) + " 300");
    const std::optional<DWORD> code = probe.waitForExit(ui::Ms(60000));
    EXPECT_EQ(code, std::optional<DWORD>(0)) << (code ? "" : probe.stacks());
}
