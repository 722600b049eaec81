// The single-file program's bytes, taken into setupkit by the assembler at build time
// (PEBRIX_SINGLEFILE_STUB names the file; without it the two labels enclose nothing). Only
// this block is in this file, so the section it switches to cannot catch compiled code.
#define SETUPKIT_TEXT(x) #x
#define SETUPKIT_EXPANDED(x) SETUPKIT_TEXT(x)
// C names carry the target's label prefix ("_" on 32-bit Windows, none on Linux).
#define SETUPKIT_LABEL(name) SETUPKIT_EXPANDED(__USER_LABEL_PREFIX__) #name

#ifdef _WIN32
#define SETUPKIT_READ_ONLY ".section .rdata,\"dr\"\n"
#else
#define SETUPKIT_READ_ONLY ".section .rodata\n"
#endif

#ifdef PEBRIX_SINGLEFILE_STUB
#define SETUPKIT_STUB_BYTES ".incbin \"" PEBRIX_SINGLEFILE_STUB "\"\n"
#else
#define SETUPKIT_STUB_BYTES
#endif

// clang-format off
asm(SETUPKIT_READ_ONLY
    ".balign 16\n"
    ".globl " SETUPKIT_LABEL(setupkit_stub_begin) "\n"
    SETUPKIT_LABEL(setupkit_stub_begin) ":\n"
    SETUPKIT_STUB_BYTES
    ".globl " SETUPKIT_LABEL(setupkit_stub_end) "\n"
    SETUPKIT_LABEL(setupkit_stub_end) ":\n"
    ".text\n");
// clang-format on
