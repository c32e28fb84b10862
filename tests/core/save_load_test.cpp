/*
 * Checks the bytes that save writes and load reads against Python's struct module, then what load
 * makes of data that ends too soon. A record_case joins a Python expression with the bytes saved
 * and a function that loads the reference bytes. All expressions run in one script, whose output
 * lines are matched to the cases by position. Integers, floats and string lengths are stored low
 * byte first, doubles high byte first. Without Python the comparison is skipped, while the tests
 * on short data still run.
 */
#include "core/exception.hpp"
#include "core/save_load.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

using test_support::hex;

namespace {

template <class T> bool same(T a, T b) {
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

// One value: what save writes for it, and whether load turns the reference bytes into the
// expected value, consuming them all.
struct record_case {
    // A Python expression that yields a bytes object; its hex form is printed as one line.
    std::string python;
    // Empty when the type can only be loaded, and then the comparison of saved bytes is left out.
    std::optional<std::string> saved;
    std::function<bool(std::string const&)> loads;
};

// value and loaded differ where saving loses something, as with a long beyond 32 bits; the
// overload below covers the usual case where they are equal.
template <class T> record_case saved_and_loaded(std::string python, T value, T loaded) {
    std::ostringstream out;
    tavrenk::save(out, value);
    return {std::move(python), out.str(), [loaded](std::string const& bytes) {
                std::istringstream in(bytes);
                T v{};
                tavrenk::load(in, v);
                // Loading must succeed without running out, yet the next peek must meet the end.
                // Together this proves that exactly the reference bytes were consumed, neither
                // fewer nor more.
                return same(v, loaded) && !in.fail() && in.peek() == std::char_traits<char>::eof();
            }};
}

template <class T> record_case saved_and_loaded(std::string python, T value) {
    return saved_and_loaded(std::move(python), value, value);
}

// float has no save; its cases only load.
record_case loaded_float(std::string python, float expected) {
    // The 0.0f is saved just to reuse the helper; the reset drops those bytes and leaves the
    // loader.
    auto c = saved_and_loaded<float>(std::move(python), 0.0f, expected);
    c.saved.reset();
    return c;
}

// Lets a test name a NaN by its exact bits, so that the payload can be checked after the round
// trip.
double from_bits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// The reference bytes of every case, written by Python's struct module.
std::vector<std::string> python_bytes(std::vector<record_case> const& cases) {
    // The helper d does in Python what from_bits does here, building a double from its 64 bits.
    std::string script = "import struct\n"
                         "def d(bits): return struct.unpack('<d', struct.pack('<Q', bits))[0]\n";
    for (auto const& c : cases)
        script += "print((" + c.python + ").hex())\n";
    test_support::temp_dir dir;
    auto const out = test_support::run_command("python3 " + dir.write("cases.py", script));
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Turns each line back into bytes, two hex digits at a time: "0300" becomes 03 00. An empty
    // line would still add an entry, which keeps the positions in step with the cases.
    for (std::string line; std::getline(in, line);) {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < line.size(); i += 2)
            bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        lines.push_back(bytes);
    }
    return lines;
}

} // namespace

TEST(save_load, stored_forms_match_python_struct) {
    if (!test_support::have_tool("python3")) GTEST_SKIP() << "python3 not installed";
    using dl = std::numeric_limits<double>;
    using fl = std::numeric_limits<float>;
    // Byte order shows in the format letter: 0x1234 is stored as 34 12, while the double 1.0
    // starts with 3F F0. Among the long cases, -0x100000001 has FFFFFFFF as its low 32 bits, which
    // load as -1 into a signed long.
    std::vector<record_case> const cases = {
        saved_and_loaded<char>("struct.pack('c', b'A')", 'A'),
        saved_and_loaded<char>("struct.pack('c', b'\\xff')", '\xff'),
        saved_and_loaded<signed char>("struct.pack('<b', -128)", -128),
        saved_and_loaded<signed char>("struct.pack('<b', 127)", 127),
        saved_and_loaded<unsigned char>("struct.pack('<B', 0)", 0),
        saved_and_loaded<unsigned char>("struct.pack('<B', 255)", 255),
        saved_and_loaded("struct.pack('<?', True)", true),
        saved_and_loaded("struct.pack('<?', False)", false),
        saved_and_loaded<short>("struct.pack('<h', -32768)", -32768),
        saved_and_loaded<short>("struct.pack('<h', 32767)", 32767),
        saved_and_loaded<short>("struct.pack('<h', -2)", -2),
        saved_and_loaded<unsigned short>("struct.pack('<H', 0x1234)", 0x1234),
        saved_and_loaded<unsigned short>("struct.pack('<H', 65535)", 65535),
        saved_and_loaded("struct.pack('<i', -2)", -2),
        saved_and_loaded("struct.pack('<i', -2**31)", std::numeric_limits<int>::min()),
        saved_and_loaded("struct.pack('<i', 2**31 - 1)", std::numeric_limits<int>::max()),
        saved_and_loaded("struct.pack('<I', 0)", 0u),
        saved_and_loaded("struct.pack('<I', 2**32 - 1)", std::numeric_limits<unsigned>::max()),
        saved_and_loaded("struct.pack('<i', -2**31)", long{std::numeric_limits<std::int32_t>::min()}),
        saved_and_loaded("struct.pack('<i', 2**31 - 1)", long{std::numeric_limits<std::int32_t>::max()}),
        saved_and_loaded("struct.pack('<I', 2**32 - 1)", 0xFFFFFFFFul),
        // Longs beyond 32 bits keep their low 32 bits.
        saved_and_loaded("struct.pack('<I', 0x23456789)", 0x123456789l, 0x23456789l),
        saved_and_loaded("struct.pack('<i', -1)", -0x100000001l, -1l),
        saved_and_loaded("struct.pack('<I', 0xFFFFFFFE)", 0x1FFFFFFFEul, 0xFFFFFFFEul),
        saved_and_loaded("struct.pack('>d', 1.0)", 1.0),
        saved_and_loaded("struct.pack('>d', -0.5)", -0.5),
        saved_and_loaded("struct.pack('>d', -0.0)", -0.0),
        saved_and_loaded("struct.pack('>d', float('inf'))", dl::infinity()),
        saved_and_loaded("struct.pack('>d', float('-inf'))", -dl::infinity()),
        saved_and_loaded("struct.pack('>d', 1.7976931348623157e308)", dl::max()),
        saved_and_loaded("struct.pack('>d', -1.7976931348623157e308)", dl::lowest()),
        saved_and_loaded("struct.pack('>d', 2.2250738585072014e-308)", dl::min()),
        saved_and_loaded("struct.pack('>d', 5e-324)", dl::denorm_min()),
        saved_and_loaded("struct.pack('>d', d(0x7ff8000000000123))", from_bits(0x7ff8000000000123)),
        saved_and_loaded("struct.pack('>d', d(0x7ff0000000000001))", from_bits(0x7ff0000000000001)),
        saved_and_loaded("struct.pack('>d', d(0xfff80000deadbeef))", from_bits(0xfff80000deadbeef)),
        loaded_float("struct.pack('<f', 1.0)", 1.0f),
        loaded_float("struct.pack('<f', -0.0)", -0.0f),
        loaded_float("struct.pack('<f', float('-inf'))", -fl::infinity()),
        loaded_float("struct.pack('<f', 3.4028234663852886e38)", fl::max()),
        loaded_float("struct.pack('<f', 1.1754943508222875e-38)", fl::min()),
        loaded_float("struct.pack('<f', 1.401298464324817e-45)", fl::denorm_min()),
        saved_and_loaded("struct.pack('<I', 3) + b'abc'", std::string("abc")),
        saved_and_loaded("struct.pack('<I', 0)", std::string()),
        saved_and_loaded("struct.pack('<I', 4) + 'é\\0\\r'.encode()", std::string("\xC3\xA9\0\r", 4)),
        saved_and_loaded("struct.pack('<I', 300) + b'x' * 300", std::string(300, 'x')),
    };
    auto const expected = python_bytes(cases);
    // If the script stops early there are fewer lines than cases, and the loop below would index
    // past the end.
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto const& c = cases[i];
        if (c.saved) {
            EXPECT_EQ(hex(*c.saved), hex(expected[i])) << c.python;
        }
        EXPECT_TRUE(c.loads(expected[i])) << c.python;
    }
}

TEST(save_load, loading_past_the_end) {
    // Each loader reports its value and whether the stream failed.
    auto with = [](auto value) {
        // The lambda is mutable because load writes into its own copy of value. The starting value
        // comes from the row, so a row can show that old content is replaced.
        return [value](std::istream& in) mutable {
            tavrenk::load(in, value);
            std::ostringstream out;
            if constexpr (std::is_same_v<decltype(value), float>)
                out << std::hex << std::bit_cast<std::uint32_t>(value);
            else if constexpr (std::is_same_v<decltype(value), std::string>)
                out << '"' << hex(value) << '"';
            else
                out << +value;
            // The unary plus above turns char types and bool into int, so that they print as
            // numbers. The suffix asks for both bits, since running out of data must set end of
            // file as well as failure.
            return out.str() + (in.fail() && in.eof() ? " failed" : "");
        };
    };
    struct row {
        std::string bytes;
        std::function<std::string(std::istream&)> load;
        char const* expected;
    };
    // Bytes that are missing from a wider number count as zero: 01 02 gives 1 + 2 * 256 = 513, and
    // 00 00 80 gives the float bits 00800000. A one-byte value with no data gets all bits set
    // instead: 255, -1 or true. Any nonzero byte loads as true, here 2.
    row const rows[] = {
        {std::string("\x01\x02", 2), with(int{}), "513 failed"},
        {"", with(int{}), "0 failed"},
        {"\x34", with((unsigned short){}), "52 failed"},
        {std::string("\x00\x00\x80", 3), with(float{}), "800000 failed"},
        {"", with((unsigned char){}), "255 failed"},
        {"", with((signed char){}), "-1 failed"},
        {"", with(bool{}), "1 failed"},
        {"\x02", with(bool{}), "1"},
        {"", with(std::string{"old"}), "\"\" failed"},
    };
    for (auto const& r : rows) {
        std::istringstream in(r.bytes);
        EXPECT_EQ(r.load(in), r.expected) << hex(r.bytes);
    }

    // A double cut short still leaves the stream failed.
    std::istringstream in(std::string("\x3F\xF0\x00", 3));
    double d;
    tavrenk::load(in, d);
    EXPECT_TRUE(in.fail());

    // A stream that has already failed delivers nothing.
    std::istringstream failed(std::string("\x01\x00\x00\x00", 4));
    // Four good bytes are waiting, but the failed stream hands out none of them, so i must become
    // 0 rather than 1 or its old 7.
    failed.setstate(std::ios::failbit);
    int i = 7;
    tavrenk::load(failed, i);
    EXPECT_EQ(i, 0);
}

TEST(save_load, string_longer_than_the_data_keeps_what_is_there) {
    struct row {
        std::string bytes;
        std::string expected;
    };
    // Missing text is padded with FF up to a bound of 65536 bytes. Length 0x10003 with 3 bytes
    // present lacks exactly 65536 and is padded; 0x10004 lacks one more and keeps just "xyz". The
    // last row announces 0x30D40 = 200000 bytes and holds 150000, so 50000 are padded.
    row const rows[] = {
        {std::string("\x05\x00\x00\x00"
                     "ab",
                     6),
         "ab\xFF\xFF\xFF"},
        {std::string("\x03\x00\x00\x00"
                     "ab",
                     6),
         "ab\xFF"},
        // Only the low bytes of the length arrived: they are the length.
        {std::string("\x02\x00", 2), "\xFF\xFF"},
        // More than the padding bound is missing: the text read, unpadded.
        {std::string("\xFF\xFF\xFF\x7F"
                     "abc",
                     7),
         "abc"},
        {std::string("\xFF\xFF\xFF\xFF", 4), ""},
        {std::string("\x03\x00\x01\x00"
                     "xyz",
                     7),
         "xyz" + std::string(0x10000, '\xFF')},
        {std::string("\x04\x00\x01\x00"
                     "xyz",
                     7),
         "xyz"},
        // Read in several steps, then cut short by less than the padding bound.
        {std::string("\x40\x0D\x03\x00", 4) + std::string(150000, 't'),
         std::string(150000, 't') + std::string(50000, '\xFF')},
    };
    for (auto const& r : rows) {
        std::istringstream in(r.bytes);
        std::string s = "old";
        EXPECT_NO_THROW(tavrenk::load(in, s)) << hex(r.bytes);
        // Padding does not hide the loss: the stream has to report failure for padded and unpadded
        // rows alike.
        EXPECT_TRUE(in.fail() && in.eof()) << hex(r.bytes);
        EXPECT_EQ(hex(s), hex(r.expected)) << hex(r.bytes);
        // No more memory than the data held, give or take one step of the reading.
        EXPECT_LE(s.capacity(), 2 * (r.bytes.size() + 64 * 1024)) << hex(r.bytes.substr(0, 8));
    }
}
