#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavrenk {

// The next output of the engine's generator (seeded from the clock at start-up) modulo n;
// n = 0 gives the whole 32-bit output as a signed value. Not synchronised: one thread only.
int rand(int n);

// 32 bytes drawn from the engine's generator, used as a BLAKE2b key: equal texts hash alike
// under one key while different keys scatter them differently.
class chaos_key {
public:
    using hash = std::array<uint8_t, 32>;

    chaos_key();

    hash get_hash(std::string const& text) const;
    // A value in 0 to n - 1 taken from the hash; n must be at least 1.
    int get_int(std::string const& text, int n) const;

private:
    std::array<uint8_t, 32> key_;
};

} // namespace tavrenk
