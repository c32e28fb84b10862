/*
 * Draws numbers from one generator and maps texts to repeatable numbers through a keyed hash. The
 * chaos_key constructor uses the same generator as rand, so making a key advances rand's sequence
 * by 32 outputs.
 */
#include "core/random.hpp"

#include "util/sodium_init.hpp"

#include <boost/random/mersenne_twister.hpp>
#include <sodium.h>

#include <ctime>

namespace tavrenk {
namespace {

boost::random::mt11213b engine_generator(static_cast<uint32_t>(std::time(nullptr)));

} // namespace

int rand(int n) {
    uint32_t const value = engine_generator();
    return static_cast<int>(n == 0 ? value : value % static_cast<uint32_t>(n));
}

chaos_key::chaos_key() {
    for (auto& b : key_)
        b = static_cast<uint8_t>(engine_generator());
}

chaos_key::hash chaos_key::get_hash(std::string const& text) const {
    detail::init_sodium();
    hash out;
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), out.size());
    crypto_generichash_update(&state, reinterpret_cast<unsigned char const*>(text.data()), text.size());
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

int chaos_key::get_int(std::string const& text, int n) const {
    hash const h = get_hash(text);
    // Assembled low byte first, so the host's byte order does not matter: bytes 1, 2, 0, 0 give
    // 513, and n = 10 yields 3.
    uint32_t const value = uint32_t(h[0]) | uint32_t(h[1]) << 8 | uint32_t(h[2]) << 16 | uint32_t(h[3]) << 24;
    return static_cast<int>(value % static_cast<uint32_t>(n));
}

} // namespace tavrenk
