/*
 * Checks the binary writer and reader over string streams: byte order against Python's struct
 * module, reads that run past the end, seeking, and the details attached to a parse error. Reading
 * past the end yields filler values rather than an exception, and a later seek makes the reader
 * usable again. Only an explicit call to fail throws, and it reports the stream's name and
 * position.
 */
#include "core/exception.hpp"
#include "util/bin_istream.hpp"
#include "util/bin_ostream.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <sstream>

using test_support::hex;

// Comparing with an independent packer matters: a byte order mistake made alike in writer and
// reader would cancel out in a plain round trip.
TEST(bin_stream, writes_and_reads_what_python_struct_packs) {
    if (!test_support::have_tool("python3")) GTEST_SKIP() << "python3 not installed";
    std::ostringstream out;
    tavrenk::bin_ostream w(out);
    w.write_u32_le(0x01020304);
    w.write_u16_be(0xABCD);
    w.write_u16_le(0xABCD);
    w.write_u32_be(0xDEADBEEF);
    w.write_i32_le(-2);
    w.put(0xFF);
    // The explicit length keeps the final zero byte, which a plain C string would lose. Python's
    // 4s pads b't5p' with the same zero.
    w.write_bytes(std::string("t5p\0", 4));
    auto const expected = test_support::run_command(
        "python3 -c \"from struct import pack; print((pack('<I', 0x01020304) + pack('>H', 0xABCD) + "
        "pack('<H', 0xABCD) + pack('>I', 0xDEADBEEF) + pack('<iB4s', -2, 255, b't5p')).hex())\"");
    // Python's print ends its line, hence the added newline.
    EXPECT_EQ(hex(out.str()) + "\n", expected);

    std::istringstream in(out.str());
    tavrenk::bin_istream r(in, "packed");
    EXPECT_EQ(r.read_u32_le(), 0x01020304u);
    EXPECT_EQ(r.read_u16_be(), 0xABCD);
    EXPECT_EQ(r.read_u16_le(), 0xABCD);
    EXPECT_EQ(r.read_u32_be(), 0xDEADBEEFu);
    EXPECT_EQ(r.read_i32_le(), -2);
    EXPECT_EQ(r.read_u8(), 0xFF);
    EXPECT_EQ(r.read_bytes(4), std::string("t5p\0", 4));
    // True right after the last byte, before any read has failed.
    EXPECT_TRUE(r.at_end());
}

// Past the end single bytes are 0xFF and the missing bytes of wider values are zero.
TEST(bin_stream, reads_past_the_end) {
    struct row {
        std::string bytes;
        std::function<std::uint64_t(tavrenk::bin_istream&)> read;
        std::uint64_t expected;
    };
    // A lone 0x12 is the high byte of a big-endian value and the low byte of a little-endian one,
    // which gives 0x1200 and 0x0012.
    row const rows[] = {
        {"\x12", [](auto& r) { return r.read_u16_be(); }, 0x1200},
        {"\x12", [](auto& r) { return r.read_u16_le(); }, 0x0012},
        {"\x01\x02", [](auto& r) { return r.read_u32_le(); }, 0x0201},
        {"\x01\x02\x03", [](auto& r) { return r.read_u32_be(); }, 0x01020300},
        {"", [](auto& r) { return r.read_u32_le(); }, 0},
        {"", [](auto& r) { return r.read_u8(); }, 0xFF},
        {"ab", [](auto& r) { return r.read_bytes(4) == "ab\xFF\xFF"; }, 1},
        {"ab", [](auto& r) { return r.read_u16_le() + r.read_u8(); }, 0x6261 + 0xFF},
    };
    for (auto const& row : rows) {
        std::istringstream in(row.bytes);
        tavrenk::bin_istream r(in);
        EXPECT_EQ(row.read(r), row.expected) << hex(row.bytes);
        // Every row asks for more than it has, so the underlying stream must show the failure
        // although a value was returned.
        EXPECT_TRUE(in.fail());
    }
}

TEST(bin_stream, seek_remaining_and_end) {
    std::istringstream in("0123456789");
    tavrenk::bin_istream r(in);
    EXPECT_EQ(r.remaining(), 10u);
    r.seek(8);
    EXPECT_EQ(r.remaining(), 2u);
    // '8' is 0x38 and '9' is 0x39, so the low half is 0x3938 and the two missing bytes are zero.
    EXPECT_EQ(r.read_u32_le(), 0x3938u); // runs past the end
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.remaining(), 0u);
    // A standard stream refuses to move while its fail bit is set, so seek has to clear the state
    // first.
    r.seek(2); // after a short read the reader can still move
    EXPECT_EQ(r.read_bytes(3), "234");
    EXPECT_EQ(r.tell(), 5);
    EXPECT_FALSE(r.at_end());
    r.seek(20); // past the end: what is read there is as past the end
    EXPECT_EQ(r.read_bytes(2), "\xFF\xFF");
    r.seek(9);
    EXPECT_EQ(r.read_u8(), '9');
    EXPECT_TRUE(r.at_end());
}

TEST(bin_stream, fail_locates_the_error) {
    struct row {
        int consumed;
        int position;
    };
    // Three of ten bytes read leave the position at 3. Asking for eleven fails the stream, and a
    // failed stream reports its position as -1.
    for (auto const& row : {row{3, 3}, row{11, -1}}) {
        std::istringstream in("0123456789");
        tavrenk::bin_istream r(in, "all_graphics");
        r.read_bytes(static_cast<std::size_t>(row.consumed));
        try {
            r.fail("Not an t5p image file.");
            FAIL() << "fail returned";
        } catch (tavrenk::parse_error const& e) {
            EXPECT_EQ(*boost::get_error_info<tavrenk::file_name_info>(e), "all_graphics");
            EXPECT_EQ(*boost::get_error_info<tavrenk::stream_pos_info>(e), row.position);
            EXPECT_EQ(*boost::get_error_info<tavrenk::error_description_info>(e), "Not an t5p image file.");
        }
    }
}
