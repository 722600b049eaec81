// Ends many threads that parked and took an error in the exception carrier, while another
// thread keeps taking small blocks of memory and writing into them, as the interface thread
// does with its texts while a worker ends. Exits 0 once everything has ended normally; a fault
// or a hang means a thread's end hurt the rest of the program.
#include <windows.h>

#include <process.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "common/ErrorCarrier.h"

namespace {

volatile LONG g_stop = 0;

// What a modal loop on a worker does with the carrier: park an error, take it again.
void carryOne() {
    try {
        throw std::runtime_error("parked");
    } catch (...) {
        carried::storeCurrent();
    }
    try {
        carried::rethrowIfPending();
    } catch (const std::runtime_error&) {
    }
}

unsigned __stdcall allocator(void*) {
    while (InterlockedCompareExchange(&g_stop, 0, 0) == 0) {
        void* blocks[8];
        for (void*& block : blocks) {
            block = std::malloc(8);
            if (block) std::memset(block, 0x10, 8);
        }
        for (void* block : blocks) std::free(block);
    }
    return 0;
}

unsigned __stdcall worker(void*) {
    carryOne();
    return 0;
}

HANDLE startThread(unsigned(__stdcall* entry)(void*)) {
    return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, entry, nullptr, 0, nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    const int workers = argc > 1 ? std::atoi(argv[1]) : 200;
    carryOne();  // the main thread has used the carrier too, as every program's does
    const HANDLE busy = startThread(allocator);
    if (!busy) return 2;
    for (int i = 0; i < workers; ++i) {
        const HANDLE thread = startThread(worker);
        if (!thread) return 2;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    InterlockedExchange(&g_stop, 1);
    WaitForSingleObject(busy, INFINITE);
    CloseHandle(busy);
    return 0;
}
