#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace tavrenk {

// A byte output stream: what is written goes straight to the underlying stream, in order.
class bin_ostream {
public:
    explicit bin_ostream(std::ostream& stream) : stream_(&stream) {}

    std::ostream& stream() const { return *stream_; }

    void put(std::uint8_t byte) { stream_->put(static_cast<char>(byte)); }
    void write_u16_le(std::uint16_t value);
    void write_u16_be(std::uint16_t value);
    void write_u32_le(std::uint32_t value);
    void write_u32_be(std::uint32_t value);
    void write_i32_le(std::int32_t value) { write_u32_le(static_cast<std::uint32_t>(value)); }
    void write_bytes(std::string_view bytes);

private:
    std::ostream* stream_;
};

} // namespace tavrenk
