#include "core/save_load.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>

namespace tavrenk {
namespace {

template <int Width> void put_le(std::ostream& stream, std::uint32_t bits) {
    for (int i = 0; i < Width; ++i)
        stream.put(static_cast<char>(bits >> (8 * i)));
}

// One block read; bytes that do not arrive stay zero.
template <int Width> std::uint32_t get_le(std::istream& stream) {
    std::array<unsigned char, Width> bytes{};
    stream.read(reinterpret_cast<char*>(bytes.data()), Width);
    std::uint32_t bits = 0;
    for (int i = Width - 1; i >= 0; --i)
        bits = bits << 8 | bytes[i];
    return bits;
}

// The end-of-file value cut to a byte is 0xFF.
template <class T> void load_byte(std::istream& stream, T& value) {
    value = static_cast<T>(stream.get());
}

} // namespace

void save(std::ostream& stream, char const& value) {
    stream.put(value);
}
void save(std::ostream& stream, signed char const& value) {
    stream.put(static_cast<char>(value));
}
void save(std::ostream& stream, unsigned char const& value) {
    stream.put(static_cast<char>(value));
}
void save(std::ostream& stream, bool const& value) {
    stream.put(value ? 1 : 0);
}
void save(std::ostream& stream, short const& value) {
    put_le<2>(stream, static_cast<std::uint16_t>(value));
}
void save(std::ostream& stream, unsigned short const& value) {
    put_le<2>(stream, value);
}
void save(std::ostream& stream, int const& value) {
    put_le<4>(stream, static_cast<std::uint32_t>(value));
}
void save(std::ostream& stream, unsigned int const& value) {
    put_le<4>(stream, value);
}
void save(std::ostream& stream, long const& value) {
    put_le<4>(stream, static_cast<std::uint32_t>(value));
}
void save(std::ostream& stream, unsigned long const& value) {
    put_le<4>(stream, static_cast<std::uint32_t>(value));
}

void save(std::ostream& stream, double const& value) {
    auto const bits = std::bit_cast<std::uint64_t>(value);
    std::array<char, 8> bytes;
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(bits >> (56 - 8 * i));
    stream.write(bytes.data(), bytes.size());
}

void save(std::ostream& stream, std::string const& value) {
    put_le<4>(stream, static_cast<std::uint32_t>(value.size()));
    stream.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void load(std::istream& stream, char& value) {
    load_byte(stream, value);
}
void load(std::istream& stream, signed char& value) {
    load_byte(stream, value);
}
void load(std::istream& stream, unsigned char& value) {
    load_byte(stream, value);
}
void load(std::istream& stream, bool& value) {
    value = stream.get() != 0;
}
void load(std::istream& stream, short& value) {
    value = static_cast<short>(get_le<2>(stream));
}
void load(std::istream& stream, unsigned short& value) {
    value = static_cast<unsigned short>(get_le<2>(stream));
}
void load(std::istream& stream, int& value) {
    value = static_cast<int>(get_le<4>(stream));
}
void load(std::istream& stream, unsigned int& value) {
    value = get_le<4>(stream);
}
void load(std::istream& stream, long& value) {
    value = static_cast<std::int32_t>(get_le<4>(stream));
}
void load(std::istream& stream, unsigned long& value) {
    value = get_le<4>(stream);
}
void load(std::istream& stream, float& value) {
    value = std::bit_cast<float>(get_le<4>(stream));
}

// A short read leaves the missing low-order bytes zero.
void load(std::istream& stream, double& value) {
    std::array<unsigned char, 8> bytes{};
    stream.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    std::uint64_t bits = 0;
    for (auto b : bytes)
        bits = bits << 8 | b;
    value = std::bit_cast<double>(bits);
}

// The text is read in bounded steps, so a damaged length cannot claim more memory than the
// stream actually holds. Cut short, the text keeps the bytes that were there and is padded with
// 0xFF up to its length, as the end-of-file value reads; a gap beyond the padding bound stays
// unpadded, the stream failed either way.
void load(std::istream& stream, std::string& value) {
    constexpr std::size_t step = 64 * 1024, max_padding = 64 * 1024;
    std::uint32_t const length = get_le<4>(stream);
    value.clear();
    while (value.size() < length) {
        auto const start = value.size();
        auto const want = std::min<std::size_t>(step, length - start);
        value.resize(start + want);
        stream.read(value.data() + start, static_cast<std::streamsize>(want));
        auto const got = static_cast<std::size_t>(stream.gcount());
        if (got != want) {
            value.resize(start + got);
            if (length - value.size() <= max_padding) value.resize(length, '\xFF');
            return;
        }
    }
}

} // namespace tavrenk
