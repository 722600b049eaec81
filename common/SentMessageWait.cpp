// The wait that answers sent messages.
#include "common/SentMessageWait.h"

void waitServingSentMessages(HANDLE handle) {
    for (;;) {
        const DWORD result =
            ::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1) return;
        // Peeking is what delivers the sent messages; nothing is taken from the queue.
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
