/*
 * Decodes stored bytes into integers and doubles, moving one shared read position forward. The
 * 16-, 32- and 64-bit reads go through read_bytes, while single bytes and skips handle the end of
 * the data themselves. Running short sets a flag that nothing here clears, so one test after a
 * series of reads covers them together.
 */
#include "game/world/record_reader.hpp"

#include "core/exception.hpp"

#include <bit>
#include <utility>

namespace tavrenk::korvanthine {

RecordReader::RecordReader(std::string_view data, std::string name) : data_(data), name_(std::move(name)) {}

template <int Width> std::uint64_t RecordReader::read_bytes(bool big_endian) {
    std::uint64_t bits = 0;
    for (int i = 0; i < Width; ++i) {
        std::uint64_t byte = 0;
        if (position_ < data_.size())
            byte = static_cast<unsigned char>(data_[position_++]);
        else
            truncated_ = true;
        // Little-endian places byte i at bit 8 * i: the bytes 34 12 read as 0x1234, and 34 alone
        // as 0x0034.
        bits |= byte << 8 * (big_endian ? Width - 1 - i : i);
    }
    return bits;
}

std::uint8_t RecordReader::read_u8() {
    if (at_end()) {
        truncated_ = true;
        return 0xFF;
    }
    return static_cast<std::uint8_t>(data_[position_++]);
}

std::uint16_t RecordReader::read_u16() {
    return static_cast<std::uint16_t>(read_bytes<2>(false));
}

std::uint32_t RecordReader::read_u32() {
    return static_cast<std::uint32_t>(read_bytes<4>(false));
}

std::int32_t RecordReader::read_i32_in(std::int32_t first, std::int32_t last, char const* what) {
    std::int32_t const value = read_i32();
    // The value is already consumed, so the error reports the position just after it.
    if (value < first || value > last)
        refuse(format("%s %d lies outside %d to %d", what, value, first, last));
    return value;
}

double RecordReader::read_f64() {
    return std::bit_cast<double>(read_bytes<8>(true));
}

void RecordReader::skip(std::size_t n) {
    // Clamping first keeps position_ within the data, without which remaining() would wrap around.
    if (n > remaining()) {
        truncated_ = true;
        n = remaining();
    }
    position_ += n;
}

void RecordReader::refuse(std::string const& reason) const {
    BOOST_THROW_EXCEPTION(data_error("%s at byte %d: %s", name_, position_, reason)
                          << file_name_info(name_) << stream_pos_info(static_cast<int>(position_)));
}

} // namespace tavrenk::korvanthine
