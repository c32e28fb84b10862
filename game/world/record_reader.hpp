#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrenk::korvanthine {

// Reads the world's stored records (level files, saved games) from bytes in memory. It is lenient
// the way those records are: a single byte past the end reads as 0xFF, the bytes of a wider field
// that are missing read as zero, and a list ends where the data ends. Nothing throws while
// reading; a reader that finds an impossible value calls refuse. Integers are little-endian,
// doubles their 8 IEEE 754 bytes most significant first.
class RecordReader {
public:
    // `name` names the data in errors and warnings (a file name).
    // The data must outlive the reader.
    RecordReader(std::string_view data, std::string name);
    RecordReader(std::string&& data, std::string name) = delete;

    std::uint8_t read_u8();
    std::uint16_t read_u16();
    std::uint32_t read_u32();
    std::int32_t read_i32() { return static_cast<std::int32_t>(read_u32()); }
    // A value that must lie in [first, last]; refused, naming `what`, otherwise.
    std::int32_t read_i32_in(std::int32_t first, std::int32_t last, char const* what);
    // A count or timer that updates step by one: far from where stepping it would overflow.
    std::int32_t read_count(char const* what) { return read_i32_in(-max_count, max_count, what); }
    static constexpr std::int32_t max_count = 1'000'000'000;
    double read_f64();
    // Skips n bytes or up to the end.
    void skip(std::size_t n);

    bool at_end() const { return position_ >= data_.size(); }
    // True once a read has asked for bytes past the end.
    bool truncated() const { return truncated_; }
    std::size_t remaining() const { return data_.size() - position_; }
    std::size_t position() const { return position_; }
    std::string const& name() const { return name_; }

    // Throws tavrenk::data_error naming the data, the read position and the reason.
    [[noreturn]] void refuse(std::string const& reason) const;

private:
    template <int Width> std::uint64_t read_bytes(bool big_endian);

    std::string_view data_;
    std::size_t position_ = 0;
    bool truncated_ = false;
    std::string name_;
};

} // namespace tavrenk::korvanthine
