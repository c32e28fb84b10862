/*
 * Checks the random numbers and the keyed text hash against two independent references, a Boost
 * twister and Python's hashlib. The first test finds the seed by comparing first outputs, so its
 * opening draw must be the first one of the process, and nothing else may draw until the key is
 * made. The other tests check ranges and how get_int follows from the hash bytes.
 */
#include "core/random.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/random/mersenne_twister.hpp>

#include <ctime>
#include <optional>

namespace {

// Keyed BLAKE2b-256 as Python computes it.
std::string python_blake2b(std::string const& key, std::string const& text) {
    using test_support::hex;
    // Key and text travel as hex digits, so zero bytes and quotes survive the shell.
    std::string const command =
        "python3 -c \"import hashlib,sys; print(hashlib.blake2b(bytes.fromhex(sys.argv[1]), "
        "key=bytes.fromhex(sys.argv[2]), digest_size=32).hexdigest())\" '" +
        hex(text) + "' '" + hex(key) + "'";
    return test_support::run_command(command).substr(0, 64);
}

} // namespace

// The generator is seeded with the start time in seconds, so a twister seeded with the right recent
// time replays its outputs: full values, reductions, and the bytes of a key.
TEST(random, replays_from_the_start_time_and_hashes_like_python) {
    uint32_t const first = static_cast<uint32_t>(tavrenk::rand(0));
    // A braced list is evaluated from left to right, so these draws have a fixed order for the
    // replay to follow.
    int const reduced[] = {tavrenk::rand(1000), tavrenk::rand(-3), tavrenk::rand(1)};
    tavrenk::chaos_key const key;

    auto const now = static_cast<uint32_t>(std::time(nullptr));
    std::optional<boost::random::mt11213b> replay;
    for (uint32_t seed = now + 1; seed + 3600 > now && !replay; --seed) {
        boost::random::mt11213b candidate(seed);
        // The copy has already given its first output, so the replay goes on with the one behind
        // reduced[0].
        if (candidate() == first) replay = candidate;
    }
    ASSERT_TRUE(replay) << "no seed from the last hour reproduces the first output";
    EXPECT_EQ(reduced[0], static_cast<int>((*replay)() % 1000u));
    // The bound -3 acts as the unsigned modulus 4294967293.
    EXPECT_EQ(reduced[1], static_cast<int>((*replay)() % static_cast<uint32_t>(-3)));
    EXPECT_EQ(reduced[2], 0);
    (*replay)();
    // rand(1) used up an output too, which the bare call above skips. After that each key byte is
    // the low byte of one output.
    std::string key_bytes;
    for (int i = 0; i < 32; ++i)
        key_bytes.push_back(static_cast<char>((*replay)()));

    if (!test_support::have_tool("python3")) GTEST_SKIP() << "python3 not installed";
    // The last text spans more than one 128-byte BLAKE2b block.
    for (std::string text :
         {std::string(), std::string("level7"), std::string("\0\xff", 2) + std::string(200, 'q')}) {
        auto const h = key.get_hash(text);
        EXPECT_EQ(test_support::hex(std::string(h.begin(), h.end())), python_blake2b(key_bytes, text))
            << text;
    }
}

TEST(random, rand_reduces_outputs) {
    bool negative = false;
    // With 200 draws, the chance that none has its top bit set is 2^-200.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(tavrenk::rand(1), 0);
        int const r = tavrenk::rand(6);
        EXPECT_TRUE(r >= 0 && r < 6) << r;
        negative |= tavrenk::rand(0) < 0;
    }
    EXPECT_TRUE(negative);
}

TEST(random, keys_scatter_texts_and_copies_agree) {
    tavrenk::chaos_key const a;
    tavrenk::chaos_key const b;
    tavrenk::chaos_key const copy = a;
    EXPECT_NE(a.get_hash("orc"), b.get_hash("orc"));
    EXPECT_EQ(a.get_hash("orc"), copy.get_hash("orc"));
    EXPECT_NE(a.get_hash("orc"), a.get_hash("orcs"));
    EXPECT_NE(a.get_hash(""), tavrenk::chaos_key::hash{});
    for (char const* text : {"", "orc", "a somewhat longer name"}) {
        auto const h = a.get_hash(text);
        EXPECT_EQ(a.get_int(text, 1), 0);
        EXPECT_EQ(a.get_int(text, 256), h[0]);
        // The hash is read low byte first: bytes 0x34, 0x12 give 0x1234.
        EXPECT_EQ(a.get_int(text, 65536), h[0] | h[1] << 8);
    }
}
