/*
 * Encrypts and decrypts strings with libsodium's secretbox under a shared key. The nonce travels
 * at the front of the box, so decrypt needs only the box and the key. All three functions start
 * the library before they use it, and sizes are checked before any buffer is laid out.
 */
#include "util/secret_key_crypto.hpp"

#include "core/exception.hpp"
#include "util/sodium_init.hpp"

#include <sodium.h>

namespace tavrenk::secret_key_crypto {
namespace {

static_assert(crypto_secretbox_NONCEBYTES == 24 && crypto_secretbox_MACBYTES == 16);
// Each box is 40 bytes longer than its message, so 5 bytes become 45.
constexpr std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

unsigned char* bytes_of(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}
unsigned char const* bytes_of(std::string const& s) {
    return reinterpret_cast<unsigned char const*>(s.data());
}

} // namespace

std::string generate_key() {
    detail::init_sodium();
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(bytes_of(key));
    return key;
}

std::string encrypt(std::string const& message, std::string const& key) {
    if (key.size() != crypto_secretbox_KEYBYTES)
        BOOST_THROW_EXCEPTION(data_error("Incorrect key size for secret key crypto."));
    detail::init_sodium();
    std::string box(message.size() + overhead, '\0');
    // The nonce must be in place before the next call, which reads it from the front of the box. A
    // fresh one per message matters because secretbox loses its secrecy when a nonce repeats under
    // one key.
    randombytes_buf(bytes_of(box), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes_of(box) + crypto_secretbox_NONCEBYTES, bytes_of(message), message.size(),
                          bytes_of(box), bytes_of(key));
    return box;
}

std::string decrypt(std::string const& box, std::string const& key) {
    if (key.size() != crypto_secretbox_KEYBYTES)
        BOOST_THROW_EXCEPTION(data_error("Incorrect key size for secret key crypto."));
    // A shorter box would make the unsigned subtraction below wrap; exactly 40 bytes is an empty
    // message.
    if (box.size() < overhead)
        BOOST_THROW_EXCEPTION(data_error("Encrypted message too short for secret key crypto."));
    detail::init_sodium();
    std::string message(box.size() - overhead, '\0');
    // The length passed still includes the tag: 21 for a 45-byte box.
    if (crypto_secretbox_open_easy(bytes_of(message), bytes_of(box) + crypto_secretbox_NONCEBYTES,
                                   box.size() - crypto_secretbox_NONCEBYTES, bytes_of(box),
                                   bytes_of(key)) != 0)
        BOOST_THROW_EXCEPTION(data_error("Secret key crypto authentication failure."));
    return message;
}

} // namespace tavrenk::secret_key_crypto
