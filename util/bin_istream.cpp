/*
 * Reads fixed-width integers and runs of bytes from a borrowed std::istream, which must outlive
 * the reader because just a pointer is kept. The big-endian reads are the little-endian ones with
 * their bytes swapped. Format readers check sizes with remaining, jump with seek and give up
 * through fail.
 */
#include "util/bin_istream.hpp"

#include "core/exception.hpp"
#include "core/save_load.hpp"

#include <algorithm>

namespace tavrenk {
namespace {

std::uint16_t swap16(std::uint16_t v) {
    return static_cast<std::uint16_t>(v << 8 | v >> 8);
}
// 0x11223344 becomes 0x44332211.
std::uint32_t swap32(std::uint32_t v) {
    return v << 24 | (v & 0xFF00u) << 8 | (v >> 8 & 0xFF00u) | v >> 24;
}

} // namespace

bin_istream::bin_istream(std::istream& stream, std::string name) : stream_(&stream), name_(std::move(name)) {}

void bin_istream::fail(std::string const& description) const {
    parse_error e;
    e << file_name_info(name_) << stream_pos_info(static_cast<int>(stream_->tellg()))
      << error_description_info(description);
    BOOST_THROW_EXCEPTION(e);
}

std::uint16_t bin_istream::read_u16_le() {
    unsigned short v;
    load(*stream_, v);
    return v;
}

std::uint32_t bin_istream::read_u32_le() {
    unsigned int v;
    load(*stream_, v);
    return v;
}

// Missing bytes are zero wherever they fall, so the little-endian read can be swapped.
std::uint16_t bin_istream::read_u16_be() {
    return swap16(read_u16_le());
}
std::uint32_t bin_istream::read_u32_be() {
    return swap32(read_u32_le());
}

std::string bin_istream::read_bytes(std::size_t n) {
    // A short read leaves the tail of the buffer untouched, so this fill supplies the past-the-end
    // bytes.
    std::string bytes(n, '\xFF');
    stream_->read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes;
}

bool bin_istream::at_end() {
    return stream_->peek() == std::char_traits<char>::eof();
}

std::uint64_t bin_istream::remaining() {
    auto const here = stream_->tellg();
    if (here < 0) return 0;
    stream_->seekg(0, std::ios::end);
    auto const end = stream_->tellg();
    // Measuring moves the read position, so it is put back.
    stream_->seekg(here);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

void bin_istream::seek(std::int64_t offset) {
    // seekg does nothing while the fail bit is set, hence the clear first.
    stream_->clear();
    stream_->seekg(offset);
}

} // namespace tavrenk
