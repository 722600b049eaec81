// Raw deflate through zlib (see RawDeflate.h).
#include "tools/singlefile/RawDeflate.h"

#include <zlib.h>

#include <stdexcept>

namespace singlefile {

std::string deflateRaw(const std::string& data) {
    z_stream stream{};
    // Negative window bits: raw deflate, as zip stores it.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("zlib could not start deflating");
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib could not deflate the data");
    if (produced >= data.size()) return std::string();
    out.resize(produced);
    return out;
}

}  // namespace singlefile
