#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// Fields of the second campaign's saved records: integers little-endian, doubles as 8 IEEE 754
// bytes most significant first. A saved game that ends inside a record, or holds a value the
// game cannot use, is damaged: these throw tavrenk::data_error and the saved game is refused.
namespace tavrenk::korvanthine::tovix {

std::uint8_t read_u8(std::istream& in);
std::uint16_t read_u16(std::istream& in);
std::int32_t read_i32(std::istream& in);
double read_f64(std::istream& in);
// A coordinate or a motion: finite and within a million tiles, which cell arithmetic survives.
double read_position(std::istream& in);
// A heading: any finite number.
double read_angle(std::istream& in);
// A value that must lie in [first, last].
std::int32_t read_i32_in(std::istream& in, std::int32_t first, std::int32_t last, char const* what);
// A count or timer that updates step by one: far from where stepping it would overflow.
inline constexpr std::int32_t max_count = 1'000'000'000;
inline std::int32_t read_count(std::istream& in, char const* what) {
    return read_i32_in(in, -max_count, max_count, what);
}

[[noreturn]] void refuse_record(std::string const& reason);

} // namespace tavrenk::korvanthine::tovix
