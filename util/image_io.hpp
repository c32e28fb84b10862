#pragma once

// Reading helpers shared by the image decoders.

#include "util/bin_istream.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrenk::detail {

// Fails with the description unless n more bytes are there to read.
inline void require_bytes(bin_istream& in, std::uint64_t n, char const* description) {
    if (in.remaining() < n) in.fail(description);
}

// Reads count little-endian values of Bytes bytes each and stores convert(value) in out[0..count).
// The caller has checked that the bytes are there.
template <int Bytes, class T, class Convert>
void read_le_values(bin_istream& in, T* out, std::size_t count, Convert convert) {
    std::array<unsigned char, 4096 / Bytes * Bytes> buffer;
    while (count > 0) {
        std::size_t const n = std::min(count, buffer.size() / Bytes);
        in.stream().read(reinterpret_cast<char*>(buffer.data()), std::streamsize(n * Bytes));
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t v = 0;
            for (int b = Bytes - 1; b >= 0; --b)
                v = v << 8 | buffer[i * Bytes + b];
            *out++ = convert(v);
        }
        count -= n;
    }
}

} // namespace tavrenk::detail
