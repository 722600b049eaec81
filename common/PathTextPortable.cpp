// The native build's lead-byte test: none (a single-byte code page) unless a test sets one.
#include "common/PathText.h"

namespace pathtext {

namespace {
LeadByteTest g_test = nullptr;
}

bool isLeadByte(unsigned char c) { return g_test != nullptr && g_test(c); }

void setLeadByteTest(LeadByteTest test) { g_test = test; }

}  // namespace pathtext
