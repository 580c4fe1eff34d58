#pragma once

#include <string>
#include <string_view>

// gzip (RFC 1952) compression with zlib, for replies sent with Content-Encoding: gzip.
class Gzip
{
public:
    static std::string compress(std::string_view bytes);
};
