/*
 * Reads single fields of saved records and checks them at once, so that a short or unusable record
 * ends in an exception before its value reaches the game.
 */
#include "game/tovix/objects/record_reader.hpp"

#include "core/exception.hpp"
#include "core/save_load.hpp"

#include <cmath>
#include <istream>

namespace tavrenk::korvanthine::tovix {
namespace {

template <class T> T read(std::istream& in) {
    T value{};
    load(in, value);
    // Checked after the load, so the zero that value starts with is not passed off as stored data.
    if (!in) refuse_record("the record is cut short");
    return value;
}

} // namespace

std::uint8_t read_u8(std::istream& in) {
    return read<std::uint8_t>(in);
}

std::uint16_t read_u16(std::istream& in) {
    return read<std::uint16_t>(in);
}

std::int32_t read_i32(std::istream& in) {
    return read<std::int32_t>(in);
}

double read_f64(std::istream& in) {
    return read<double>(in);
}

double read_position(std::istream& in) {
    double const value = read_f64(in);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with infinities and values of a million or more.
    if (!(std::abs(value) < 1e6)) refuse_record(format("the position or motion %s is out of range", value));
    return value;
}

double read_angle(std::istream& in) {
    double const value = read_f64(in);
    if (!std::isfinite(value)) refuse_record(format("the heading %s is no number", value));
    return value;
}

std::int32_t read_i32_in(std::istream& in, std::int32_t first, std::int32_t last, char const* what) {
    std::int32_t const value = read_i32(in);
    if (value < first || value > last)
        refuse_record(format("%s %d lies outside %d to %d", what, value, first, last));
    return value;
}

void refuse_record(std::string const& reason) {
    BOOST_THROW_EXCEPTION(data_error("Damaged object record in a saved game: %s", reason));
}

} // namespace tavrenk::korvanthine::tovix
