// Raw deflate (no zlib header or trailer), the packing both containers setupkit writes use:
// setup.zip's members and the single file's entries.
#pragma once

#include <string>

namespace singlefile {

// The data deflated at the best compression; empty when that does not make it smaller, so the
// caller stores it as it is. Throws std::runtime_error when zlib fails.
std::string deflateRaw(const std::string& data);

}  // namespace singlefile
