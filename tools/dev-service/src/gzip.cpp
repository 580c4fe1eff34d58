#include "gzip.h"

#include <stdexcept>
#include <zlib.h>

namespace {

// zlib's window bits plus 16 asks for the gzip wrapper instead of zlib's own.
constexpr int gzipWindowBits = 15 + 16;
constexpr int memoryLevel = 8;
// Level 6, zlib's default, compresses catalogue JSON about as well as 9 at half the time.
constexpr int compressionLevel = 6;
constexpr std::size_t outputStep = std::size_t{256} * 1024;

} // namespace

std::string Gzip::compress(std::string_view bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, gzipWindowBits, memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start the compressor");
    std::string compressed;
    compressed.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.total_out == compressed.size())
            compressed.resize(compressed.size() + outputStep);
        stream.next_out = reinterpret_cast<Bytef *>(compressed.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(compressed.size() - stream.total_out);
        result = deflate(&stream, Z_FINISH);
    }
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("gzip: compression failed");
    compressed.resize(stream.total_out);
    compressed.shrink_to_fit();
    return compressed;
}
