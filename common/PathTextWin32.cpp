// The Windows build's lead-byte test: the system's, for its ANSI code page.
#include "common/PathText.h"

#include <windows.h>

namespace pathtext {

bool isLeadByte(unsigned char c) { return ::IsDBCSLeadByte(c) != FALSE; }

void setLeadByteTest(LeadByteTest) {}

}  // namespace pathtext
