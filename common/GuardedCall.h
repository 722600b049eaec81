// Runs a call into foreign code so that a fault it leaves unhandled (access violation, illegal
// instruction, a raised error) returns here instead of ending the process.
//
// Only faults that nothing inside the call handles reach the guard: the call's own handlers
// come first. Frames abandoned by a fault do not run their clean-ups, so guard only calls into
// code that is discarded afterwards (a library's entry point), never C++ code of ours.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The fault's exception code, or 0 when fn returned normally.
std::uint32_t guardedCall(void (*fn)(void* context), void* context);

// LoadLibraryA with the library's start-up code guarded: nullptr when the library cannot be
// loaded or its start-up code faults.
HMODULE loadLibraryGuarded(const std::string& path);

// FreeLibrary with the library's clean-up code guarded: false when that code faults.
bool freeLibraryGuarded(HMODULE library);

// Owns a library loaded with loadLibraryGuarded and frees it the same guarded way, also when an
// exception leaves the scope between loading and freeing.
class GuardedLibrary {
public:
    explicit GuardedLibrary(const std::string& path) : module_(loadLibraryGuarded(path)) {}
    ~GuardedLibrary() { free(); }
    GuardedLibrary(const GuardedLibrary&) = delete;
    GuardedLibrary& operator=(const GuardedLibrary&) = delete;

    HMODULE get() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }
    // Frees the library now; false when its clean-up code faulted. Nothing when already freed.
    bool free() {
        HMODULE module = module_;
        module_ = nullptr;
        return module == nullptr || freeLibraryGuarded(module);
    }

private:
    HMODULE module_;
};
