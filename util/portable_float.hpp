#pragma once

#include <cstdint>
#include <string>

namespace tavrenk {

// A floating-point value split into its parts with arithmetic only, so the bit patterns it gives and
// reads do not depend on how the host stores floats. Narrowing truncates toward zero; every NaN
// pattern decodes to one fixed NaN.
struct decomposed_float {
    enum : int32_t { not_a_number = 1, infinite = 2, zero = 3, finite = 4 };

    int32_t kind = zero;
    bool negative = false;
    // For finite values: magnitude = (1 + mantissa / 2^64) * 2^exponent.
    int32_t exponent = 0;
    uint64_t mantissa = 0;

    explicit decomposed_float(double x);
    decomposed_float(bool negative, int32_t exponent, uint64_t mantissa);

    double compose() const;
    uint64_t encode_double() const;
    uint32_t encode_single() const;

    static decomposed_float from_encoded_double(uint64_t pattern);
    static decomposed_float from_encoded_single(uint32_t pattern);
};

uint64_t encode_double(double x);
uint32_t encode_single(double x);
double decode_double(uint64_t pattern);
double decode_single(uint32_t pattern);

// Text that reads back to the same double (17 significant digits); both throw boost::bad_lexical_cast.
std::string encode_double_as_string(double x);
double decode_double(std::string const& text);

} // namespace tavrenk
