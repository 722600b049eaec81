// The single-file program (tools/singlefile), built for Windows by the cross build and carried
// inside setupkit itself, so the Linux setupkit and setupkit.exe each write single files
// alone, with the program of their own version, wherever they are copied.
#pragma once

#include <string_view>

namespace setupkit {

// The program's bytes; empty when this setupkit was built without it (a native build that
// had no cross build to take it from).
std::string_view embeddedStub();

}  // namespace setupkit
