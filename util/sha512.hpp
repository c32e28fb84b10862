#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavrenk {

using sha512_digest = std::array<uint8_t, 64>;

sha512_digest sha512(std::string const& bytes);

// The digest of a followed by b.
sha512_digest sha512(std::string const& a, std::string const& b);

} // namespace tavrenk
