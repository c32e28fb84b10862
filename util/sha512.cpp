/*
 * Computes SHA-512 digests with libsodium, in one call for a single string and incrementally for a
 * pair.
 */
#include "util/sha512.hpp"

#include <sodium.h>

namespace tavrenk {
namespace {

unsigned char const* bytes_of(std::string const& s) {
    return reinterpret_cast<unsigned char const*>(s.data());
}

} // namespace

sha512_digest sha512(std::string const& bytes) {
    sha512_digest digest{};
    crypto_hash_sha512(digest.data(), bytes_of(bytes), bytes.size());
    return digest;
}

sha512_digest sha512(std::string const& a, std::string const& b) {
    sha512_digest digest{};
    // Feeding both parts into one state avoids building the joined string. The boundary leaves no
    // trace: "ab" with "c" hashes like "a" with "bc".
    crypto_hash_sha512_state state;
    crypto_hash_sha512_init(&state);
    crypto_hash_sha512_update(&state, bytes_of(a), a.size());
    crypto_hash_sha512_update(&state, bytes_of(b), b.size());
    crypto_hash_sha512_final(&state, digest.data());
    return digest;
}

} // namespace tavrenk
