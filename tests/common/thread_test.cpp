// The thread library on real Windows threads and named kernel objects.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

#include "common/Thread.h"

namespace {

// A unique object name per test, so runs in parallel never meet.
std::string objectName(const char* what) {
    return std::string("PebrixCommonTest.") + what + "." + std::to_string(::GetCurrentProcessId());
}

// The count is atomic because run() raises it on the new thread while the test reads it on its
// own.
class Counter : public thread::Runnable {
public:
    void run() override { ++runs; }
    std::atomic<int> runs{0};
};

class Throwing : public thread::Thread {
public:
    // A string is not a std::exception, so a handler for that class alone would not stop it.
    void run() override { throw std::string("escapes run()"); }
};

// Blocks in run() until released, so a test sees its thread running.
class Held : public thread::Thread {
public:
    // The handle is only borrowed: the test creates it, and closes it after the thread has ended.
    explicit Held(HANDLE release) : release_(release) {}
    // The limit of ten seconds lets the thread end even if a failing test never sets the event.
    void run() override { ::WaitForSingleObject(release_, 10000); }

private:
    HANDLE release_;
};

// Error comes first so that callers can name it. The action is a plain function pointer, so the
// lambdas passed in can't capture and get their data through arg. An exception of another type
// isn't caught here and fails the test.
template <typename Error>
std::string messageOf(void (*action)(void*), void* arg) {
    try {
        action(arg);
    } catch (const Error& e) {
        return e.message();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST(Thread, CreatedSuspendedRunsTargetOnceStarted) {
    Counter target;
    thread::Thread t(&target);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), t.wait(50));  // suspended: no run yet
    EXPECT_EQ(0, target.runs.load());
    // A previous count of 1 means that the thread was suspended exactly once and runs from now on.
    EXPECT_EQ(1u, t.start());  // the previous suspend count
    // The run count may be checked only after this wait, since until then the thread may not have
    // got to it.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), t.wait());
    EXPECT_EQ(1, target.runs.load());
    EXPECT_TRUE(t.started());
}

TEST(Thread, SecondStartThrowsAndLeavesTheThreadRunning) {
    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Held t(release);
    // Held keeps this thread inside run(), so the second start meets a running thread and not a
    // finished one.
    t.start();
    try {
        t.start();
        ADD_FAILURE() << "second start accepted";
    } catch (const thread::Thread::Error& e) {
        EXPECT_STREQ("Thread can be started only once.", e.message());
        EXPECT_STREQ("class Thread", e.className());
    }
    // A timeout shows that the rejected start neither ended the thread nor let it out of its wait.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), t.wait(50));
    ::SetEvent(release);
    // The thread must have ended before the event is closed, because run() waits on that handle.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), t.wait());
    ::CloseHandle(release);
}

TEST(Thread, PriorityIndexesMapToWindowsPriorities) {
    thread::Thread t;
    EXPECT_EQ(2, t.priority());
    // The position in the array is the library's index, so 2, the default, is normal and 5 is time
    // critical.
    const int expected[] = {THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,
                            THREAD_PRIORITY_NORMAL,  THREAD_PRIORITY_ABOVE_NORMAL,
                            THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    for (int index = 0; index <= 5; ++index) {
        SCOPED_TRACE(index);
        t.setPriority(index);
        EXPECT_EQ(index, t.priority());
        // Asks Windows itself, so that an index merely remembered by the object would not be
        // enough.
        EXPECT_EQ(expected[index], ::GetThreadPriority(t.handle()));
    }
    // A value other than the default 2, so that a rejected call that reset the priority would
    // show.
    t.setPriority(3);
    // The nearest values on either side of the valid range 0 to 5.
    for (int bad : {6, -1}) {
        SCOPED_TRACE(bad);
        try {
            t.setPriority(bad);
            ADD_FAILURE() << "accepted";
        } catch (const thread::GenericError& e) {  // all errors through the base
            EXPECT_STREQ("Illegal priority value.", e.message());
            EXPECT_STREQ("class Thread", e.className());
        }
        EXPECT_EQ(3, t.priority());
        EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, ::GetThreadPriority(t.handle()));
    }
    // The thread has been suspended since its creation; it is run to its end before the object is
    // destroyed.
    t.start();
    t.wait();
}

TEST(Thread, ARunThatThrowsEndsQuietlyWithExitCodeZero) {
    Throwing t;
    t.start();
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), t.wait());
    // Starts with a value other than 0, so that the 0 checked below must come from the call.
    DWORD code = 0xDEAD;
    ASSERT_TRUE(::GetExitCodeThread(t.handle(), &code));
    EXPECT_EQ(0u, code);
}

TEST(Semaphore, CountsLockAndUnlock) {
    thread::Semaphore s(1, nullptr);
    // Without a time limit lock() gives the Windows wait code, and success is WAIT_OBJECT_0, which
    // is 0. It must be compared, not tested for truth like the result of lock(ms).
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), s.lock());
    EXPECT_FALSE(s.lock(10));
    // Raises the count from 0 to 2, above its starting value of 1. Two locks then succeed and the
    // third finds it at 0 again.
    s.unlock(2);
    EXPECT_TRUE(s.lock(0));
    EXPECT_TRUE(s.lock(0));
    EXPECT_FALSE(s.lock(0));
}

TEST(Semaphore, NamedOnesOpenExistAlreadyAndLeaveNoHandle) {
    std::string name = objectName("semaphore");
    {
        // A count and a name create the semaphore, while a name alone opens one that must exist.
        // The inner block closes both handles before the last check.
        thread::Semaphore first(0, name.c_str());
        EXPECT_STREQ("Semaphore already exists.",
                     messageOf<thread::Semaphore::Error>(
                         [](void* n) { thread::Semaphore again(0, static_cast<const char*>(n)); },
                         const_cast<char*>(name.c_str()))
                         .c_str());
        thread::Semaphore opened(name.c_str());
        // The count starts at 0, so the lock on the first handle can succeed only through this
        // release.
        opened.unlock(1);
        EXPECT_TRUE(first.lock(0));  // one object behind both handles
    }
    // Gone with the last handle: the failed creation kept none open.
    EXPECT_STREQ("Can't open existing semaphore.",
                 messageOf<thread::Semaphore::Error>(
                     [](void* n) { thread::Semaphore open(static_cast<const char*>(n)); },
                     const_cast<char*>(name.c_str()))
                     .c_str());
}

TEST(SyncEvent, SetWaitResetManualAndAutomatic) {
    // The first argument is the initial state and the second selects manual reset, the opposite
    // order to CreateEventA.
    thread::SyncEvent manual(false, true, nullptr);
    EXPECT_FALSE(manual.wait(0));
    manual.set();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), manual.wait());
    EXPECT_TRUE(manual.wait(0));  // stays set
    manual.reset();
    EXPECT_FALSE(manual.wait(0));

    thread::SyncEvent automatic(true, false, nullptr);
    EXPECT_TRUE(automatic.wait(0));
    EXPECT_FALSE(automatic.wait(0));  // released one waiter and reset itself
}

TEST(SyncEvent, NamedOnesOpenExistAlreadyAndLeaveNoHandle) {
    std::string name = objectName("event");
    {
        // Created unset, so the wait further down succeeds only because the event is set through
        // the other handle.
        thread::SyncEvent first(false, true, name.c_str());
        EXPECT_STREQ(
            "Event already exists.",
            messageOf<thread::SyncEvent::Error>(
                [](void* n) { thread::SyncEvent again(false, true, static_cast<const char*>(n)); },
                const_cast<char*>(name.c_str()))
                .c_str());
        thread::SyncEvent opened(name.c_str());
        opened.set();
        EXPECT_TRUE(first.wait(0));
        // The handles are inheritable, for child processes started with inheritance.
        DWORD flags = 0;
        ASSERT_TRUE(::GetHandleInformation(opened.handle(), &flags));
        EXPECT_TRUE(flags & HANDLE_FLAG_INHERIT);
    }
    EXPECT_STREQ("Can't open existing event.",
                 messageOf<thread::SyncEvent::Error>(
                     [](void* n) { thread::SyncEvent open(static_cast<const char*>(n)); },
                     const_cast<char*>(name.c_str()))
                     .c_str());
}

TEST(CritSect, ExcludesAnotherThread) {
    thread::CritSect section;
    std::atomic<bool> entered{false};
    // The contender reaches the section and the flag through pointers, which must be filled in
    // before its thread starts.
    struct Contender : thread::Runnable {
        thread::CritSect* section;
        std::atomic<bool>* entered;
        void run() override {
            section->lock();
            *entered = true;
            section->unlock();
        }
    } contender;
    contender.section = &section;
    contender.entered = &entered;
    // Taken before the thread starts, so the contender can't get in first. A second thread is
    // needed because Windows lets the owner of a critical section enter it again.
    section.lock();
    thread::Thread t(&contender);
    t.start();
    // The contender would finish at once if it could enter, so a timeout means that it is held at
    // lock().
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), t.wait(100));
    EXPECT_FALSE(entered.load());
    section.unlock();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), t.wait());
    EXPECT_TRUE(entered.load());
}

TEST(Sleep, SleepsAndReturnsTrue) {
    DWORD before = ::GetTickCount();
    EXPECT_TRUE(thread::Sleep(60));
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    EXPECT_GE(::GetTickCount() - before, 40u);  // the tick count moves in steps of about 16 ms
}
