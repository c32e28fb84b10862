#pragma once

#include <string>

// Authenticated secret-key boxes: a random 24-byte nonce, a 16-byte tag, then the enciphered message.
// Keys are 32 bytes, made at run time by generate_key or supplied by the caller.
namespace tavrenk::secret_key_crypto {

std::string generate_key();
std::string encrypt(std::string const& message, std::string const& key);
// Throws data_error for a wrong key size, a short box, or a box that fails authentication.
std::string decrypt(std::string const& box, std::string const& key);

} // namespace tavrenk::secret_key_crypto
