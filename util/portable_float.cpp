/*
 * Converts doubles to and from IEEE 754 single and double bit patterns through a record of kind,
 * sign, exponent and mantissa. Encoding splits the number by arithmetic and packs the fields;
 * decoding unpacks a pattern with one reader for both widths and then composes a double. The
 * mantissa holds the bits below the leading one, aligned to the top of 64 bits, so narrowing is a
 * right shift that drops low bits. The text conversions do not use the record.
 */
#include "util/portable_float.hpp"

#include <boost/lexical_cast.hpp>

#include <bit>
#include <cmath>
#include <limits>

namespace tavrenk {
namespace {

// Shifts by the width of the operand or more are undefined in C++; here they give 0.
uint64_t shift_right(uint64_t v, int64_t n) {
    // The count must not be negative; the callers' range checks see to that.
    return n >= 64 ? 0 : v >> n;
}
uint64_t shift_left(uint64_t v, int64_t n) {
    return n >= 64 ? 0 : v << n;
}

// Builds the record of a binary pattern with the given field widths.
decomposed_float decode_pattern(bool negative, uint64_t biased, uint64_t fraction, int fraction_bits,
                                uint64_t max_biased, int32_t bias) {
    if (biased == max_biased) {
        decomposed_float d(negative, 0, 0);
        d.kind = fraction == 0 ? decomposed_float::infinite : decomposed_float::not_a_number;
        return d;
    }
    // A normal number has an implied leading one, so its fraction just moves to the top of the
    // mantissa.
    if (biased != 0) return {negative, static_cast<int32_t>(biased) - bias, fraction << (64 - fraction_bits)};
    if (fraction == 0) {
        decomposed_float d(negative, 0, 0);
        d.kind = decomposed_float::zero;
        return d;
    }
    // A subnormal has no implied one, so its highest set bit, at p, becomes the leading one and is
    // shifted out. The smallest double has fraction 1: p = 0, exponent 0 - 1023 - 51 = -1074, and
    // the shift by 64 must give mantissa 0.
    int const p = std::bit_width(fraction) - 1;
    return {negative, p - bias - (fraction_bits - 1), shift_left(fraction, 64 - p)};
}

} // namespace

decomposed_float::decomposed_float(double x) : negative(std::signbit(x)) {
    if (std::isnan(x)) {
        kind = not_a_number;
    } else if (x == 0) {
        kind = zero;
    } else if (x > std::numeric_limits<double>::max() || x < -std::numeric_limits<double>::max()) {
        kind = infinite;
    } else {
        kind = finite;
        // Scales the magnitude into [1, 2) by exact halvings or doublings: 6 becomes 3, then 1.5,
        // with exponent 2.
        double a = std::fabs(x);
        int32_t e = 0;
        while (a >= 2) {
            a *= 0.5;
            ++e;
        }
        while (a < 1) {
            a = a + a;
            --e;
        }
        exponent = e;
        // a - 1 is below 1 and has at most 52 fraction bits, so the scaled value is whole, fits in
        // 64 bits and is converted exactly.
        mantissa = static_cast<uint64_t>(std::ldexp(a - 1, 64));
    }
}

decomposed_float::decomposed_float(bool negative, int32_t exponent, uint64_t mantissa)
    : kind(finite), negative(negative), exponent(exponent), mantissa(mantissa) {}

double decomposed_float::compose() const {
    if (kind == not_a_number)
        return mantissa >> 63 ? std::numeric_limits<double>::quiet_NaN()
                              : std::numeric_limits<double>::signaling_NaN();
    double const s = negative ? -1.0 : 1.0;
    if (kind == zero) return 0.0 * s;
    if (kind == infinite) return std::numeric_limits<double>::infinity() * s;
    // Rebuilds the fraction from the top bit down, with weights 1/2, 1/4 and so on. For 6 the sum
    // is 0.5, and 1.5 * 2^2 gives 6 again.
    double sum = 0.0;
    double weight = 0.5;
    for (int k = 63; k >= 0; --k) {
        if ((mantissa >> k) & 1) sum += weight;
        weight *= 0.5;
    }
    return s * std::ldexp(sum + 1.0, exponent);
}

uint64_t decomposed_float::encode_double() const {
    uint64_t const sign = negative ? uint64_t(1) << 63 : 0;
    constexpr uint64_t exponent_mask = 0x7FF0000000000000;
    switch (kind) {
    case zero:
        return sign;
    case infinite:
        return sign | exponent_mask;
    case not_a_number:
        return sign | 0x7FF8000000000000;
    }
    // Widened so that -1023 - e cannot overflow for any 32-bit exponent.
    int64_t const e = exponent;
    if (e <= -1023) {
        // Below the normal range the leading one is written out at bit 63 and shifted down with
        // the rest. For e = -1074 the shift is 51, which leaves bit 12, and the final shift makes
        // it pattern 1; smaller values become a signed zero.
        uint64_t const v = shift_right(uint64_t(1) << 63 | mantissa >> 1, -1023 - e);
        return sign | v >> 12;
    }
    if (e > 1023) return sign | exponent_mask;
    // For 6 the exponent field is 2 + 1023 = 0x401 and the top fraction bit is set, giving
    // 0x4018000000000000.
    return sign | static_cast<uint64_t>(e + 1023) << 52 | mantissa >> 12;
}

uint32_t decomposed_float::encode_single() const {
    uint32_t const sign = negative ? uint32_t(1) << 31 : 0;
    constexpr uint32_t exponent_mask = 0x7F800000;
    switch (kind) {
    case zero:
        return sign;
    case infinite:
        return sign | exponent_mask;
    case not_a_number:
        return sign | 0x7FC00000;
    }
    int64_t const e = exponent;
    // The 23 fraction bits of a single all come from the upper half.
    uint32_t const high = static_cast<uint32_t>(mantissa >> 32);
    if (e <= -127) {
        auto const c = static_cast<uint32_t>(shift_right(uint32_t(1) << 31 | high >> 1, -127 - e));
        return sign | c >> 9;
    }
    // Values of 2^128 or more become infinity; those just below it truncate to the largest finite
    // single.
    if (e > 127) return sign | exponent_mask;
    return sign | static_cast<uint32_t>(e + 127) << 23 | high >> 9;
}

decomposed_float decomposed_float::from_encoded_double(uint64_t pattern) {
    return decode_pattern(pattern >> 63, (pattern >> 52) & 0x7FF, pattern & 0xFFFFFFFFFFFFF, 52, 0x7FF, 1023);
}

decomposed_float decomposed_float::from_encoded_single(uint32_t pattern) {
    return decode_pattern(pattern >> 31, (pattern >> 23) & 0xFF, pattern & 0x7FFFFF, 23, 0xFF, 127);
}

uint64_t encode_double(double x) {
    return decomposed_float(x).encode_double();
}
uint32_t encode_single(double x) {
    return decomposed_float(x).encode_single();
}
double decode_double(uint64_t pattern) {
    return decomposed_float::from_encoded_double(pattern).compose();
}
double decode_single(uint32_t pattern) {
    return decomposed_float::from_encoded_single(pattern).compose();
}

std::string encode_double_as_string(double x) {
    return boost::lexical_cast<std::string>(x);
}
double decode_double(std::string const& text) {
    return boost::lexical_cast<double>(text);
}

} // namespace tavrenk
