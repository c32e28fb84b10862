/*
 * Writes integers of fixed byte order and raw bytes to a borrowed stream. Little-endian values go
 * through save, big-endian ones are split by shifts and put high byte first.
 */
#include "util/bin_ostream.hpp"

#include "core/save_load.hpp"

namespace tavrenk {

void bin_ostream::write_u16_le(std::uint16_t value) {
    save(*stream_, static_cast<unsigned short>(value));
}
void bin_ostream::write_u32_le(std::uint32_t value) {
    save(*stream_, static_cast<unsigned int>(value));
}

void bin_ostream::write_u16_be(std::uint16_t value) {
    put(static_cast<std::uint8_t>(value >> 8));
    put(static_cast<std::uint8_t>(value));
}

// 0x11223344 goes out as 0x1122, then 0x3344.
void bin_ostream::write_u32_be(std::uint32_t value) {
    write_u16_be(static_cast<std::uint16_t>(value >> 16));
    write_u16_be(static_cast<std::uint16_t>(value));
}

void bin_ostream::write_bytes(std::string_view bytes) {
    stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace tavrenk
