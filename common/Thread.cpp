// Threads and synchronisation objects over the Windows API.
#include "common/Thread.h"

#include <process.h>

#include "common/GuardedCall.h"

namespace thread {

namespace {

// The handles of this library are inheritable, so child processes can share the objects.
SECURITY_ATTRIBUTES inheritable() {
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    sa.lpSecurityDescriptor = nullptr;
    sa.bInheritHandle = TRUE;
    return sa;
}

bool acquired(DWORD result) { return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED; }

bool waitReturned(DWORD result) { return acquired(result) || result == WAIT_TIMEOUT; }

// Takes a newly created named object, or fails when creation failed or the name was taken
// (then the handle to the existing object is closed again).
template <typename Error>
void adoptCreated(win::Handle& owner, HANDLE created, DWORD error, const char* cannotCreate,
                  const char* alreadyExists) {
    if (!created) throw Error(cannotCreate);
    owner.reset(created);
    if (error == ERROR_ALREADY_EXISTS) {
        owner.reset();
        throw Error(alreadyExists);
    }
}

// Waits without limit; anything but a wait result fails with message.
template <typename Error>
DWORD waitWithoutLimit(HANDLE h, const char* message) {
    DWORD result = ::WaitForSingleObject(h, INFINITE);
    if (!waitReturned(result)) throw Error(message);
    return result;
}

// true when the object was acquired in time, false on time-out.
template <typename Error>
bool waitAtMost(HANDLE h, DWORD milliseconds, const char* message) {
    DWORD result = ::WaitForSingleObject(h, milliseconds);
    if (acquired(result)) return true;
    if (result == WAIT_TIMEOUT) return false;
    throw Error(message);
}

const int kPriorities[] = {
    THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,      THREAD_PRIORITY_TIME_CRITICAL,
};

}  // namespace

// ---- Thread

Thread::Thread(Runnable* target) : target_(target) {
    unsigned id = 0;
    // Through the C runtime, so the new thread gets its per-thread runtime data.
    uintptr_t h = ::_beginthreadex(nullptr, 0, &Thread::entry, this, CREATE_SUSPENDED, &id);
    if (h == 0) throw Error("Can't create thread.");
    handle_.reset(reinterpret_cast<HANDLE>(h));
}

Thread::~Thread() = default;

unsigned __stdcall Thread::entry(void* self) {
    // No exception may leave a thread entry: the unwinder cannot cross the system's frames.
    try {
        static_cast<Thread*>(self)->run();
    } catch (...) {
    }
    ::_endthreadex(0);
    return 0;
}

void Thread::run() {
    if (target_) target_->run();
}

DWORD Thread::start() {
    if (started_) throw Error("Thread can be started only once.");
    started_ = true;
    DWORD previous = ::ResumeThread(handle_.get());
    if (previous == static_cast<DWORD>(-1)) throw Error("Thread can not be started.");
    return previous;
}

void Thread::setPriority(int index) {
    if (index < 0 || index > 5) throw Error("Illegal priority value.");
    if (!::SetThreadPriority(handle_.get(), kPriorities[index])) throw Error("Can't set priority.");
    priority_ = index;
}

DWORD Thread::wait() {
    return waitWithoutLimit<Error>(handle_.get(), "Waiting for thread termination failed.");
}

DWORD Thread::wait(DWORD milliseconds) {
    return ::WaitForSingleObject(handle_.get(), milliseconds);
}

// ---- Semaphore

Semaphore::Semaphore(LONG initialCount, const char* name) {
    SECURITY_ATTRIBUTES sa = inheritable();
    HANDLE h = ::CreateSemaphoreA(&sa, initialCount, 0x7FFFFFFF, name);
    // ERROR_ALREADY_EXISTS comes with a valid handle: read it before anything else.
    DWORD error = ::GetLastError();
    adoptCreated<Error>(handle_, h, error, "Can't create semaphore.", "Semaphore already exists.");
}

Semaphore::Semaphore(const char* name) {
    handle_.reset(::OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, TRUE, name));
    if (!handle_) throw Error("Can't open existing semaphore.");
}

DWORD Semaphore::lock() {
    return waitWithoutLimit<Error>(handle_.get(), "Lock of the semaphore failed.");
}

bool Semaphore::lock(DWORD milliseconds) {
    return waitAtMost<Error>(handle_.get(), milliseconds, "Lock of the semaphore failed.");
}

void Semaphore::unlock(LONG count) {
    if (!::ReleaseSemaphore(handle_.get(), count, nullptr)) throw Error("Can't unlock semaphore.");
}

// ---- CritSect

namespace {
// Older systems report a lack of memory here by raising an exception, not by a result.
void initializeSection(void* section) {
    ::InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(section));
}
void enterSection(void* section) {
    ::EnterCriticalSection(static_cast<CRITICAL_SECTION*>(section));
}
}  // namespace

CritSect::CritSect() {
    if (guardedCall(&initializeSection, &section_) != 0)
        throw Error("Can't create critical section.");
}

CritSect::~CritSect() { ::DeleteCriticalSection(&section_); }

void CritSect::lock() {
    if (guardedCall(&enterSection, &section_) != 0) throw Error("Can't lock critical section.");
}

void CritSect::unlock() { ::LeaveCriticalSection(&section_); }

// ---- SyncEvent

SyncEvent::SyncEvent(bool initialState, bool manualReset, const char* name) {
    SECURITY_ATTRIBUTES sa = inheritable();
    HANDLE h = ::CreateEventA(&sa, manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE, name);
    // ERROR_ALREADY_EXISTS comes with a valid handle: read it before anything else.
    DWORD error = ::GetLastError();
    adoptCreated<Error>(handle_, h, error, "Can't create event.", "Event already exists.");
}

SyncEvent::SyncEvent(const char* name) {
    handle_.reset(::OpenEventA(EVENT_ALL_ACCESS, TRUE, name));
    if (!handle_) throw Error("Can't open existing event.");
}

void SyncEvent::set() {
    if (!::SetEvent(handle_.get())) throw Error("Can't set event.");
}

void SyncEvent::reset() {
    if (!::ResetEvent(handle_.get())) throw Error("Can't reset event.");
}

DWORD SyncEvent::wait() { return waitWithoutLimit<Error>(handle_.get(), "Wait failed."); }

bool SyncEvent::wait(DWORD milliseconds) {
    return waitAtMost<Error>(handle_.get(), milliseconds, "Wait failed.");
}

// ---- Sleep

bool Sleep(DWORD milliseconds) {
    ::Sleep(milliseconds);
    return true;
}

}  // namespace thread
