#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace tavrenk {

// A named byte input stream for the file-format readers. Past the end of the data a single
// byte reads as the end-of-file value (0xFF once stored) and the missing bytes of a wider value
// read as zero; nothing throws until the reader calls fail.
class bin_istream {
public:
    explicit bin_istream(std::istream& stream, std::string name = {});

    std::istream& stream() const { return *stream_; }
    std::string const& name() const { return name_; }

    // Throws tavrenk::parse_error with the name, the read position (-1 once the stream has
    // failed) and the description.
    [[noreturn]] void fail(std::string const& description) const;

    // The next byte, or std::char_traits<char>::eof() past the end.
    int get() { return stream_->get(); }
    std::uint8_t read_u8() { return static_cast<std::uint8_t>(get()); }
    std::uint16_t read_u16_le();
    std::uint16_t read_u16_be();
    std::uint32_t read_u32_le();
    std::uint32_t read_u32_be();
    std::int32_t read_i32_le() { return static_cast<std::int32_t>(read_u32_le()); }

    // n bytes; each byte past the end is 0xFF. Callers check n against remaining() first when n
    // comes from the data itself.
    std::string read_bytes(std::size_t n);

    // True when no byte is left to read.
    bool at_end();
    // Bytes between the read position and the end of the data; 0 for a failed stream.
    std::uint64_t remaining();

    std::int64_t tell() const { return stream_->tellg(); }
    // Moves to an offset from the start, clearing an earlier end-of-data state first; an offset
    // past the end leaves the stream failed, so what is read there is as past the end.
    void seek(std::int64_t offset);

private:
    std::istream* stream_;
    std::string name_;
};

} // namespace tavrenk
