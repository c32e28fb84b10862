/*
 * Checks encryption with a shared 32-byte key, where the output carries a nonce and an
 * authentication tag along with the enciphered message. Boxes are first opened with their own key,
 * then changed, cut short or paired with another key, and the exact error text tells which check
 * refused them.
 */
#include "util/secret_key_crypto.hpp"

#include "expect_error.hpp"

#include <gtest/gtest.h>

namespace crypto = tavrenk::secret_key_crypto;

TEST(secret_key_crypto, boxes_open_with_their_key) {
    auto const key = crypto::generate_key();
    ASSERT_EQ(key.size(), 32u);
    EXPECT_NE(crypto::generate_key(), key);
    // An empty message and one with a zero byte inside; the explicit length 9 keeps the part after
    // the zero.
    for (std::string message : {std::string(), std::string(100, 'x'), std::string("with\0zero", 9)}) {
        auto const box = crypto::encrypt(message, key);
        // 24 bytes of nonce and 16 of tag make the 40, so an empty message still gives a 40-byte
        // box.
        EXPECT_EQ(box.size(), message.size() + 40);
        EXPECT_EQ(crypto::decrypt(box, key), message);
    }
    auto const a = crypto::encrypt("same message", key);
    auto const b = crypto::encrypt("same message", key);
    // The nonce must be new for each call, even with the same key and message.
    EXPECT_NE(a.substr(0, 24), b.substr(0, 24));
    EXPECT_EQ(crypto::decrypt(b, key), "same message");
}

TEST(secret_key_crypto, altered_boxes_are_refused) {
    auto const key = crypto::generate_key();
    auto const box = crypto::encrypt("attack at dawn", key);
    // Every single-bit flip, in the nonce, the tag or the enciphered message.
    for (std::size_t i = 0; i < box.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            auto altered = box;
            altered[i] = static_cast<char>(altered[i] ^ (1 << bit));
            EXPECT_EQ(test::data_error_text([&] { crypto::decrypt(altered, key); }),
                      "Secret key crypto authentication failure.")
                << i << ':' << bit;
        }
    EXPECT_EQ(test::data_error_text([&] { crypto::decrypt(box, crypto::generate_key()); }),
              "Secret key crypto authentication failure.");
    // 40 bytes is the shortest input that gets as far as authentication; 39 fails on length alone.
    EXPECT_EQ(test::data_error_text([&] { crypto::decrypt(std::string(40, '\0'), key); }),
              "Secret key crypto authentication failure.");
    EXPECT_EQ(test::data_error_text([&] { crypto::decrypt(std::string(39, '\0'), key); }),
              "Encrypted message too short for secret key crypto.");
}

TEST(secret_key_crypto, keys_must_be_32_bytes) {
    for (std::size_t size : {0, 31, 33}) {
        std::string const key(size, 'k');
        EXPECT_EQ(test::data_error_text([&] { crypto::encrypt("m", key); }),
                  "Incorrect key size for secret key crypto.");
        // The 10-byte box is too short as well, so this also fixes the order: the key size is
        // checked before the message length.
        EXPECT_EQ(test::data_error_text([&] { crypto::decrypt(std::string(10, '\0'), key); }),
                  "Incorrect key size for secret key crypto.");
    }
}
