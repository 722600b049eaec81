// Windows threads and synchronisation objects; every failure throws the class's own error.
//
// Nothing here locks on its own or shows anything. Handles are created inheritable, so child
// processes started with handle inheritance receive them.
#pragma once

#include <windows.h>

#include "common/AppException.h"
#include "common/WinHandles.h"

namespace thread {

// Base of every error of this library, one of the product's error family; both texts are
// borrowed literals.
class GenericError : public AppException {
public:
    GenericError(const char* className, const char* message)
        : className_(className), message_(message) {}
    const char* className() const { return className_; }
    const char* message() const { return message_; }

private:
    const char* className_;
    const char* message_;
};

// Anything a Thread can run: a Thread runs its target's run() unless it overrides run().
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

// One Windows thread, created suspended by the constructor and started at most once.
// The object must outlive its thread (the thread's entry uses it): never destroy a Thread
// whose thread may still run. Destroying it only closes the handle.
class Thread : public Runnable {
public:
    class Error : public GenericError {
    public:
        explicit Error(const char* message) : GenericError("class Thread", message) {}
    };

    // target is borrowed and may be null.
    explicit Thread(Runnable* target = nullptr);
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Default: target's run(). Exceptions leaving it are discarded by the thread's entry.
    void run() override;

    // Resumes the thread; returns the previous suspend count.
    DWORD start();
    // index 0..5: lowest, below normal, normal, above normal, highest, time critical.
    void setPriority(int index);
    int priority() const { return priority_; }
    bool started() const { return started_; }

    // Waits without limit; returns WAIT_OBJECT_0, WAIT_ABANDONED or WAIT_TIMEOUT.
    DWORD wait();
    // Waits at most milliseconds; returns the raw wait result and never throws.
    DWORD wait(DWORD milliseconds);

    HANDLE handle() const { return handle_.get(); }

private:
    static unsigned __stdcall entry(void* self);

    Runnable* target_;
    bool started_ = false;
    int priority_ = 2;
    win::Handle handle_;
};

class Semaphore {
public:
    class Error : public GenericError {
    public:
        explicit Error(const char* message) : GenericError("class Semaphore", message) {}
    };

    // Creates a semaphore (maximum count 0x7FFFFFFF); name may be null. A name that exists
    // already fails and leaves no handle open.
    Semaphore(LONG initialCount, const char* name);
    // Opens an existing semaphore by name.
    explicit Semaphore(const char* name);
    virtual ~Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    DWORD lock();
    // true when acquired, false on time-out.
    bool lock(DWORD milliseconds);
    void unlock(LONG count = 1);

    HANDLE handle() const { return handle_.get(); }

private:
    win::Handle handle_;
};

class CritSect {
public:
    class Error : public GenericError {
    public:
        explicit Error(const char* message) : GenericError("class CritSect", message) {}
    };

    CritSect();
    ~CritSect();
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    void lock();
    void unlock();

private:
    CRITICAL_SECTION section_;
};

class SyncEvent {
public:
    class Error : public GenericError {
    public:
        explicit Error(const char* message) : GenericError("class SyncEvent", message) {}
    };

    // Creates an event; name may be null. A name that exists already fails and leaves no
    // handle open.
    SyncEvent(bool initialState, bool manualReset, const char* name);
    // Opens an existing event by name.
    explicit SyncEvent(const char* name);
    virtual ~SyncEvent() = default;
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void set();
    void reset();
    DWORD wait();
    // true when signalled, false on time-out.
    bool wait(DWORD milliseconds);

    HANDLE handle() const { return handle_.get(); }

private:
    win::Handle handle_;
};

// Suspends the calling thread for that long; returns true.
bool Sleep(DWORD milliseconds);

}  // namespace thread
