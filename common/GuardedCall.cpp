// A structured-exception frame around one call into foreign code.
//
// Our compiler has no __try/__except on this target, so the frame is built by hand: a small
// assembly routine links a registration record into the thread's handler chain (fs:0), calls
// the function and unlinks the record. When a fault reaches the record's handler, nothing inside
// the call handled it: the handler lets the system unwind the frames above the record (their
// own clean-up handlers run), then resumes in the routine's epilogue with the fault's code.
#include "common/GuardedCall.h"

#include <windows.h>

extern "C" {
std::uint32_t pebrixGuardedCall(void (*fn)(void*), void* context);
[[noreturn]] void pebrixGuardResumeFrom(void* record);
EXCEPTION_DISPOSITION __cdecl pebrixGuardHandler(EXCEPTION_RECORD* record, void* frame,
                                                 CONTEXT* context, void* dispatcher);
}

// Stack of pebrixGuardedCall, from its frame pointer down:
//   ebp+12 context, ebp+8 fn, ebp+4 return address, ebp+0 caller's ebp,
//   ebp-4 ebx, ebp-8 esi, ebp-12 edi,
//   ebp-16 fault code, ebp-20 own ebp, ebp-24 handler, ebp-28 previous record  <- record
asm(R"(
    .text
    .globl _pebrixGuardedCall
    .def _pebrixGuardedCall; .scl 2; .type 32; .endef
_pebrixGuardedCall:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl $0
    pushl %ebp
    pushl $_pebrixGuardHandler
    pushl %fs:0
    movl  %esp, %fs:0
    pushl 12(%ebp)
    call  *8(%ebp)
    jmp   1f

    .globl _pebrixGuardResumeFrom
    .def _pebrixGuardResumeFrom; .scl 2; .type 32; .endef
_pebrixGuardResumeFrom:
    movl  4(%esp), %eax
    movl  8(%eax), %ebp

1:  leal  -28(%ebp), %esp
    popl  %fs:0
    addl  $8, %esp
    popl  %eax
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret
)");

namespace {

// Errors only (severity bits 11): access violations, illegal instructions, raised errors,
// foreign C++ throws. Warnings and debugger events go on to whoever expects them.
bool isFault(DWORD code) { return (code & 0xC0000000u) == 0xC0000000u; }

}  // namespace

extern "C" EXCEPTION_DISPOSITION __cdecl pebrixGuardHandler(EXCEPTION_RECORD* record, void* frame,
                                                            CONTEXT*, void*) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    if (!isFault(record->ExceptionCode)) return ExceptionContinueSearch;
    static_cast<DWORD*>(frame)[3] = record->ExceptionCode;
    // Unwinds every record above ours; on this processor it returns here.
    ::RtlUnwind(frame, nullptr, record, nullptr);
    pebrixGuardResumeFrom(frame);
}

std::uint32_t guardedCall(void (*fn)(void* context), void* context) {
    return pebrixGuardedCall(fn, context);
}

namespace {

struct LoadCall {
    const char* path;
    HMODULE module;
};

void loadLibrary(void* p) {
    auto* call = static_cast<LoadCall*>(p);
    call->module = ::LoadLibraryA(call->path);
}

void freeLibrary(void* module) { ::FreeLibrary(static_cast<HMODULE>(module)); }

}  // namespace

HMODULE loadLibraryGuarded(const std::string& path) {
    LoadCall call{path.c_str(), nullptr};
    if (guardedCall(&loadLibrary, &call) != 0) return nullptr;
    return call.module;
}

bool freeLibraryGuarded(HMODULE library) { return guardedCall(&freeLibrary, library) == 0; }
