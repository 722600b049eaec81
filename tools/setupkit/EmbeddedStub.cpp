// Where the assembler put the single-file program's bytes (EmbeddedStubBytes.cpp).
#include "tools/setupkit/EmbeddedStub.h"

extern "C" const char setupkit_stub_begin[];
extern "C" const char setupkit_stub_end[];

namespace setupkit {

std::string_view embeddedStub() {
    return std::string_view(setupkit_stub_begin,
                            static_cast<std::size_t>(setupkit_stub_end - setupkit_stub_begin));
}

}  // namespace setupkit
