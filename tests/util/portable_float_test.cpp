/*
 * Checks a conversion between doubles and fixed 32-bit and 64-bit patterns, plus a 17-digit text
 * form, without relying on the host's own layout inside the code under test. A double is split
 * into sign, exponent and fraction, and the patterns are built from such a record. The tests take
 * the two directions apart first, then chain them in a round trip, and compare the results with
 * tables and with the host's `bit_cast`. Narrowing cuts extra bits off, while composing a double
 * from a record rounds to nearest, so the two can differ in the last bit.
 */
#include "util/portable_float.hpp"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using tavrenk::decomposed_float;

namespace {

// Comparisons go through bit patterns because `==` on doubles holds 0.0 equal to -0.0 and a NaN
// unequal to itself.
double from_bits(uint64_t bits) {
    return std::bit_cast<double>(bits);
}
uint64_t bits_of(double x) {
    return std::bit_cast<uint64_t>(x);
}

double const max_double = std::numeric_limits<double>::max();
double const min_subnormal = std::numeric_limits<double>::denorm_min();
double const quiet_nan = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(portable_float, decomposes_doubles) {
    struct row {
        double x;
        int32_t kind;
        bool negative;
        int32_t exponent;
        // The fraction below the implied leading one, pushed to the top of 64 bits. 0.1 is 1.6 *
        // 2^-4, so the exponent is -4 and the mantissa is 0.6 * 2^64, cut to the 52 bits a double
        // has; -1.5 leaves just the top bit. A subnormal is normalised as well: the smallest one
        // is 1.0 * 2^-1074 and so has mantissa 0.
        uint64_t mantissa;
    } const rows[] = {
        {0.1, decomposed_float::finite, false, -4, 0x999999999999A000},
        {-1.5, decomposed_float::finite, true, 0, 0x8000000000000000},
        {min_subnormal, decomposed_float::finite, false, -1074, 0},
        {max_double, decomposed_float::finite, false, 1023, 0xFFFFFFFFFFFFF000},
        {-0.0, decomposed_float::zero, true, 0, 0},
        {-INFINITY, decomposed_float::infinite, true, 0, 0},
        {-quiet_nan, decomposed_float::not_a_number, true, 0, 0},
    };
    for (auto const& r : rows) {
        // Zero, infinity and NaN are told apart by `kind` alone; their exponent and mantissa are
        // expected to be 0, and the sign is kept even for NaN.
        decomposed_float const d(r.x);
        EXPECT_EQ(d.kind, r.kind) << r.x;
        EXPECT_EQ(d.negative, r.negative) << r.x;
        EXPECT_EQ(d.exponent, r.exponent) << r.x;
        EXPECT_EQ(d.mantissa, r.mantissa) << r.x;
    }
}

// Double patterns are exact, so the host's own pattern is the reference; singles truncate.
TEST(portable_float, encodes_exact_double_patterns_and_truncates_singles) {
    struct row {
        double x;
        // Cutting also decides the edges. 3.4028235677973366e38 lies halfway between the largest
        // single and 2^128: rounding to even would give infinity, cutting stays at 0x7F7FFFFF.
        // From 2^128 on the result is infinity. Below 2^-126 the pattern becomes subnormal, down
        // to 2^-149 as pattern 1, and smaller values become a zero that keeps its sign.
        uint32_t single_bits;
    } const rows[] = {
        {1.0, 0x3F800000},
        {-2.5, 0xC0200000},
        {-0.0, 0x80000000},
        {0.1, 0x3DCCCCCC},     // rounding would give ...CD
        {1.0 / 3, 0x3EAAAAAA}, // rounding would give ...AB
        {min_subnormal, 0x00000000},
        {-min_subnormal, 0x80000000},
        {max_double, 0x7F800000},
        {3.4028235677973366e38, 0x7F7FFFFF},
        {std::ldexp(1.0, 128), 0x7F800000},
        {std::ldexp(1.0, -126), 0x00800000},
        {std::ldexp(1.0, -127), 0x00400000},
        {std::ldexp(1.0, -149), 0x00000001},
        {1e-45, 0x00000000}, // rounding would give 1
        {-INFINITY, 0xFF800000},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(tavrenk::encode_double(r.x), bits_of(r.x)) << r.x;
        EXPECT_EQ(tavrenk::encode_single(r.x), r.single_bits) << r.x;
    }
    // Two literal patterns pin the layout itself, since the loop above compares only with the
    // host's.
    EXPECT_EQ(tavrenk::encode_double(1.0), 0x3FF0000000000000u);
    EXPECT_EQ(tavrenk::encode_double(max_double), 0x7FEFFFFFFFFFFFFFu);
    // NaN payloads are dropped, the sign is kept.
    struct nan_row {
        // The first input has its top fraction bit clear and the second has it set; both must come
        // out with that bit set and the rest of the fraction zero.
        uint64_t bits;
        uint64_t double_bits;
        uint32_t single_bits;
    } const nans[] = {
        {0x7FF0000000000123, 0x7FF8000000000000, 0x7FC00000},
        {0xFFF8000000000001, 0xFFF8000000000000, 0xFFC00000},
    };
    for (auto const& r : nans) {
        EXPECT_EQ(tavrenk::encode_double(from_bits(r.bits)), r.double_bits) << std::hex << r.bits;
        EXPECT_EQ(tavrenk::encode_single(from_bits(r.bits)), r.single_bits) << std::hex << r.bits;
    }
}

// Decoding drops the sign and payload of a NaN and gives 0x7FF4000000000000, whereas encoding
// gives 0x7FF8000000000000 with the sign kept. A NaN pattern therefore does not survive decoding
// and encoding.
TEST(portable_float, decodes_patterns_and_every_nan_to_one_nan) {
    EXPECT_EQ(bits_of(tavrenk::decode_double(0x8000000000000000)), 0x8000000000000000u);
    EXPECT_EQ(tavrenk::decode_double(0xFFF0000000000000), -INFINITY);
    EXPECT_EQ(tavrenk::decode_double(0x0000000000000001), min_subnormal);
    // Widening a single is exact, so the expected value is the single nearest 0.1 written out as a
    // double, not 0.1 itself.
    EXPECT_EQ(tavrenk::decode_single(0x3DCCCCCD), 0.10000000149011612);
    EXPECT_EQ(tavrenk::decode_single(0x00000001), 1.401298464324817e-45);
    EXPECT_EQ(tavrenk::decode_single(0x7F800000), INFINITY);
    EXPECT_EQ(bits_of(tavrenk::decode_single(0x80000000)), 0x8000000000000000u);
    for (uint64_t nan : {0x7FF8000000000000ull, 0xFFF8000000000001ull, 0x7FF0000000000001ull})
        EXPECT_EQ(bits_of(tavrenk::decode_double(nan)), 0x7FF4000000000000u) << std::hex << nan;
    for (uint32_t nan : {0x7FC00000u, 0xFF800001u, 0x7FFFFFFFu})
        EXPECT_EQ(bits_of(tavrenk::decode_single(nan)), 0x7FF4000000000000u) << std::hex << nan;
}

// The shift-heavy subnormal paths and random patterns of both widths survive a round trip bit for bit.
TEST(portable_float, non_nan_patterns_round_trip) {
    std::vector<uint64_t> doubles;
    std::vector<uint32_t> singles;
    for (int bit = 0; bit < 64; ++bit) {
        // A lone bit and the run of ones below it hit the borders between ranges: for bit 52 these
        // are the smallest normal double and the largest subnormal, for bit 23 the same pair in a
        // single.
        doubles.push_back(uint64_t(1) << bit);
        doubles.push_back((uint64_t(1) << bit) - 1);
    }
    for (int bit = 0; bit < 32; ++bit) {
        singles.push_back(uint32_t(1) << bit);
        singles.push_back((uint32_t(1) << bit) - 1);
    }
    // The fixed seed matters for repeating a failure; the standard defines the output of this
    // generator, so the patterns are the same on each platform.
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        doubles.push_back(random());
        singles.push_back(static_cast<uint32_t>(random()));
    }
    for (uint64_t p : doubles) {
        if (std::isnan(from_bits(p))) continue;
        ASSERT_EQ(tavrenk::encode_double(tavrenk::decode_double(p)), p) << std::hex << p;
        // The round trip alone would pass if encoder and decoder shared the same mistake, so the
        // decoded value is also held against the host's reading of the pattern.
        ASSERT_EQ(bits_of(tavrenk::decode_double(p)), p) << std::hex << p;
    }
    for (uint32_t p : singles) {
        // Exponent bits all set with a non-zero fraction means NaN; with a zero fraction it is
        // infinity, which stays in the test.
        if ((p & 0x7F800000) == 0x7F800000 && (p & 0x7FFFFF) != 0) continue;
        ASSERT_EQ(tavrenk::encode_single(tavrenk::decode_single(p)), p) << std::hex << p;
        // This compares values, so it would accept a zero of the wrong sign; the line above
        // catches that.
        ASSERT_EQ(tavrenk::decode_single(p), static_cast<double>(std::bit_cast<float>(p))) << std::hex << p;
    }
}

TEST(portable_float, records_from_parts) {
    struct row {
        decomposed_float d;
        // `compose` rounds to nearest, ties to even, while the encoders cut. With mantissa all
        // ones and exponent 0 the value is just under 2, so composing gives 2.0 and encoding gives
        // 0x3FFFFFFFFFFFFFFF. 1.5 * 2^-1074 is a tie that composes to pattern 2 but encodes to 1.
        // The extreme exponents must end in zero or infinity without overflowing in the shift
        // arithmetic.
        uint64_t composed_bits;
        uint64_t double_bits;
        uint32_t single_bits;
    } const rows[] = {
        {{false, 0, 0x8000000000000000}, 0x3FF8000000000000, 0x3FF8000000000000, 0x3FC00000},
        {{false, 0, 0xFFFFFFFFFFFFFFFF}, 0x4000000000000000, 0x3FFFFFFFFFFFFFFF, 0x3FFFFFFF},
        {{false, -1074, 0x8000000000000000}, 0x0000000000000002, 0x0000000000000001, 0},
        {{false, -1075, 0}, 0, 0, 0},
        {{true, 1024, 0}, 0xFFF0000000000000, 0xFFF0000000000000, 0xFF800000},
        {{false, INT32_MIN, ~uint64_t(0)}, 0, 0, 0},
        {{true, INT32_MAX, 0}, 0xFFF0000000000000, 0xFFF0000000000000, 0xFF800000},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(bits_of(r.d.compose()), r.composed_bits) << r.d.exponent;
        EXPECT_EQ(r.d.encode_double(), r.double_bits) << r.d.exponent;
        EXPECT_EQ(r.d.encode_single(), r.single_bits) << r.d.exponent;
    }
}

TEST(portable_float, text_form) {
    struct row {
        double x;
        // 17 significant digits are enough to tell any two doubles apart, which is why 0.1 shows
        // its tail and the text reads back to the same bits.
        char const* text;
    } const rows[] = {
        {0.1, "0.10000000000000001"},
        {2.0 / 3, "0.66666666666666663"},
        {1.5e-7, "1.4999999999999999e-07"},
        {100.0, "100"},
        {-0.0, "-0"},
        {1e21, "1e+21"},
        {-INFINITY, "-inf"},
        {max_double, "1.7976931348623157e+308"},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(tavrenk::encode_double_as_string(r.x), r.text);
        EXPECT_EQ(bits_of(tavrenk::decode_double(std::string(r.text))), bits_of(r.x)) << r.text;
    }
    EXPECT_EQ(tavrenk::encode_double_as_string(quiet_nan), "nan");
    EXPECT_EQ(tavrenk::encode_double_as_string(-quiet_nan), "-nan");
    for (char const* text : {"NaN", "-nan", "nan(1)"})
        EXPECT_TRUE(std::isnan(tavrenk::decode_double(std::string(text)))) << text;
    // Unlike the binary decoder, the text decoder keeps the sign of a NaN.
    EXPECT_TRUE(std::signbit(tavrenk::decode_double(std::string("-nan"))));
    EXPECT_EQ(tavrenk::decode_double(std::string("INF")), INFINITY);
    EXPECT_EQ(tavrenk::decode_double(std::string("-Infinity")), -INFINITY);
    // The whole text has to be a number: blanks at either end and an exponent without digits are
    // errors, not ignored.
    for (char const* text : {"", " 1", "1 ", "1e", "1e+", "abc"})
        EXPECT_THROW(tavrenk::decode_double(std::string(text)), boost::bad_lexical_cast)
            << '"' << text << '"';
}
