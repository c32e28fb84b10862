/*
 * Checks lzma_compress and lzma_decompress against each other and, in both directions, against the
 * xz command, with busybox as a further decoder. The sample bytes are the same on each run, so
 * failures can be reproduced. Bad input, or output beyond a size bound, must raise a data_error
 * and leave the caller's output string as it was. Tests that run a command skip themselves when it
 * is missing.
 */
#include "util/lzma.hpp"

#include "expect_error.hpp"
#include "sample_bytes.hpp"

#include <gtest/gtest.h>

#include <lzma.h>

namespace {

// text is handed on to sample_bytes: true gives words that compress well, false gives
// random-looking bytes that do not shrink.
struct sample {
    std::size_t size;
    bool text;
};

// Sizes around the 1024-byte steps, in both random and compressible forms.
sample const samples[] = {{0, false},    {1, false},   {100, true},   {1023, false},  {1024, false},
                          {1025, false}, {2048, true}, {2048, false}, {70000, false}, {300000, true}};

} // namespace

TEST(lzma, round_trips) {
    for (auto const& s : samples) {
        auto const bytes = test::sample_bytes(s.size, s.text, 3);
        EXPECT_EQ(tavrenk::lzma_decompress(tavrenk::lzma_compress(bytes)), bytes) << s.size;
    }
}

// Round trips whose compressed form fills the output buffer exactly some number of times.
TEST(lzma, round_trips_at_step_multiples_of_compressed_size) {
    // The compressed size depends on the library, so fitting inputs are searched for instead of
    // fixed. The length of an .xz stream is a multiple of four, which makes hits on 1024 more
    // frequent.
    int found = 0;
    for (std::size_t size = 900; size < 4000 && found < 2; ++size) {
        auto const bytes = test::sample_bytes(size, false, 5);
        auto const packed = tavrenk::lzma_compress(bytes);
        if (packed.size() % 1024 != 0) continue;
        ++found;
        EXPECT_EQ(tavrenk::lzma_decompress(packed), bytes) << size;
    }
    // Without this the test would pass even if no size had matched.
    EXPECT_GT(found, 0);
}

TEST(lzma, output_is_read_by_other_decoders) {
    char const* const decoders[] = {"xz -dc", "busybox xz -dc", "busybox unxz -c"};
    if (!test_support::have_tool("xz") || !test_support::have_tool("busybox"))
        GTEST_SKIP() << "xz or busybox not installed";
    for (auto const& s : samples) {
        auto const bytes = test::sample_bytes(s.size, s.text, 11);
        auto const packed = tavrenk::lzma_compress(bytes);
        for (auto const* decoder : decoders)
            EXPECT_EQ(test::pipe_through(decoder, packed), bytes) << decoder << ' ' << s.size;
    }
}

TEST(lzma, output_uses_preset_3_with_crc64) {
    if (!test_support::have_tool("xz")) GTEST_SKIP() << "xz not installed";
    // The -T1 below matters: threaded xz records block sizes in the block headers, which changes
    // the bytes.
    auto const bytes = test::sample_bytes(50000, true);
    // The same library with the same settings writes the same bytes.
    EXPECT_EQ(tavrenk::lzma_compress(bytes), test::pipe_through("xz -3 -T1 --check=crc64 -c", bytes));
    test_support::temp_dir dir;
    auto const listing =
        test_support::run_command("xz -lvv --robot " + dir.write("packed.xz", tavrenk::lzma_compress(bytes)));
    EXPECT_NE(listing.find("\tCRC64\t"), std::string::npos) << listing;
    EXPECT_NE(listing.find("--lzma2=dict=4MiB"), std::string::npos) << listing;
}

TEST(lzma, reads_xz_output_including_several_streams) {
    if (!test_support::have_tool("xz")) GTEST_SKIP() << "xz not installed";
    auto const a = test::sample_bytes(5000, true, 1);
    auto const b = test::sample_bytes(3000, false, 2);
    auto const xa = test::pipe_through("xz -9 -c", a);
    auto const xb = test::pipe_through("xz -0 --check=sha256 -c", b);
    auto const xempty = test::pipe_through("xz -c", "");
    EXPECT_EQ(tavrenk::lzma_decompress(xa), a);
    EXPECT_EQ(tavrenk::lzma_decompress(xa + xb), a + b);
    // Padding between streams must be a multiple of four NUL bytes, which eight satisfies. xempty
    // is a complete stream that adds no output.
    EXPECT_EQ(tavrenk::lzma_decompress(xa + std::string(8, '\0') + xempty + xb), a + b); // stream padding
    EXPECT_EQ(tavrenk::lzma_decompress(tavrenk::lzma_compress(a) + tavrenk::lzma_compress(b)), a + b);
    EXPECT_EQ(tavrenk::lzma_decompress(tavrenk::lzma_compress("")), "");
}

TEST(lzma, refuses_damaged_input_and_keeps_the_output) {
    auto const text = test::sample_bytes(4000, true);
    auto const packed = tavrenk::lzma_compress(text);
    auto crc_altered = packed;
    uint64_t const crc = lzma_crc64(reinterpret_cast<uint8_t const*>(text.data()), text.size(), 0);
    std::string stored;
    for (int i = 0; i < 8; ++i)
        stored.push_back(static_cast<char>(crc >> (8 * i)));
    // The .xz format stores the CRC-64 of the uncompressed data after the compressed data, low
    // byte first, so the search runs from the end. Flipping one bit there leaves the data itself
    // decodable: the mismatch shows only once the whole text has been decoded.
    auto const at = packed.rfind(stored);
    ASSERT_NE(at, std::string::npos);
    crc_altered[at + 7] ^= 1;
    // The block header (after the 12-byte stream header) asks for the largest dictionary, 4 GiB.
    auto huge_dictionary = tavrenk::lzma_compress("hello");
    // The first byte of the block header stores size / 4 - 1: a value of 2 means 12 bytes.
    auto const header_size = (std::uint8_t(huge_dictionary[12]) + 1) * 4;
    // 0x21 is the LZMA2 filter ID and 1 the length of its properties; the byte after them sets the
    // dictionary size.
    auto const filter = huge_dictionary.find("\x21\x01", 12);
    ASSERT_LT(filter, 12u + header_size);
    huge_dictionary[filter + 2] = 40;
    // The block header ends in a CRC-32 of its other bytes. It has to be renewed, or the input
    // would be refused as corrupt and not for its dictionary.
    auto const header_crc =
        lzma_crc32(reinterpret_cast<uint8_t const*>(huge_dictionary.data() + 12), header_size - 4, 0);
    for (int i = 0; i < 4; ++i)
        huge_dictionary[12 + header_size - 4 + i] = static_cast<char>(header_crc >> (8 * i));
    // "hello" is shorter than the 12-byte stream header and counts as truncated, whereas the
    // longer plain text is refused for its format.
    struct row {
        std::string input;
        char const* text;
    } const rows[] = {
        {"", "Compressed file is truncated or otherwise corrupt"},
        {"hello", "Compressed file is truncated or otherwise corrupt"},
        {"plain text, not compressed", "The input is not in the .xz format"},
        {packed.substr(0, packed.size() - 1), "Compressed file is truncated or otherwise corrupt"},
        {packed.substr(0, packed.size() / 2), "Compressed file is truncated or otherwise corrupt"},
        {crc_altered, "Compressed file is corrupt"},
        {packed + "not another stream", "Compressed file is corrupt"},
        {huge_dictionary, "Compressed file needs too much memory to decode"},
    };
    for (auto const& r : rows) {
        std::string out = "before";
        EXPECT_EQ(test::data_error_text([&] { tavrenk::lzma_decompress(r.input, out); }), r.text)
            << r.input.size();
        EXPECT_EQ(out, "before");
    }
}

TEST(lzma, a_size_bound_refuses_longer_output_and_keeps_the_output) {
    for (std::size_t size : {0, 1000, 1024, 3000}) {
        auto const text = test::sample_bytes(size, true);
        auto const packed = tavrenk::lzma_compress(text);
        std::string out;
        // The bound is inclusive: output of exactly size bytes passes, while a bound one byte
        // lower refuses it.
        tavrenk::lzma_decompress(packed, out, size);
        EXPECT_EQ(out, text) << size;
        // For 0, size - 1 would wrap round to the largest size_t and bound nothing.
        if (size == 0) continue;
        out = "before";
        EXPECT_EQ(test::data_error_text([&] { tavrenk::lzma_decompress(packed, out, size - 1); }),
                  "Decompressed data exceeds " + std::to_string(size - 1) + " bytes");
        EXPECT_EQ(out, "before") << size;
    }
}

TEST(lzma, input_and_output_may_be_one_string) {
    auto const original = test::sample_bytes(5000, true);
    std::string s = original;
    // s is both input and output, so the result must not overwrite it while input is still being
    // read.
    tavrenk::lzma_compress(s, s);
    EXPECT_NE(s, original);
    tavrenk::lzma_decompress(s, s);
    EXPECT_EQ(s, original);
}
