#include "core/save_load.hpp"
#include "support/fuzz_target.hpp"
#include "util/bin_istream.hpp"

#include <limits>
#include <sstream>

// The input is a script: a selector byte, then what that step reads, again and again.

namespace {

constexpr std::size_t max_padding = 64 * 1024;

template <class T>
void check_saved_as(T const& value, std::string const& bytes, std::istream& stream, std::streamoff start) {
    std::ostringstream out;
    tavrenk::save(out, value);
    fuzz::check(out.str() == bytes.substr(std::size_t(start), std::size_t(stream.tellg() - start)),
                "a loaded value saves as the bytes it came from");
}

// A value read whole is saved as the very bytes it was read from (bool reads any non-zero byte as true).
template <class T> void primitive(std::istream& stream, std::string const& bytes) {
    std::streamoff const start = stream.tellg();
    T value{};
    tavrenk::load(stream, value);
    if constexpr (!std::is_same_v<T, float> && !std::is_same_v<T, bool>)
        if (!stream.fail()) check_saved_as(value, bytes, stream, start);
}

// A string cut short keeps the bytes that were there, then 0xFF up to its length while the gap is small.
void text(std::istream& stream, std::string const& bytes) {
    std::streamoff const start = stream.tellg();
    std::string value = "old";
    tavrenk::load(stream, value);
    if (!stream.fail()) return check_saved_as(value, bytes, stream, start);
    auto const at = std::min(bytes.size(), std::size_t(start) + 4);
    std::string const there = bytes.substr(at);
    std::uint64_t length = 0;
    for (std::size_t i = at; i-- > std::size_t(start);)
        length = length << 8 | std::uint8_t(bytes[i]);
    auto const expected_size = length - there.size() <= max_padding ? length : there.size();
    fuzz::check(value.size() == expected_size && value.compare(0, there.size(), there) == 0 &&
                    value.find_first_not_of('\xFF', there.size()) == std::string::npos,
                "a string cut short keeps the bytes that were there and pads a small gap");
}

// The named stream's reads; lengths from the data are checked against what remains, as its callers do.
void binary(tavrenk::bin_istream& in, int step) {
    switch (step) {
    case 0:
        in.read_u8();
        break;
    case 1:
        in.read_u16_le();
        break;
    case 2:
        in.read_u16_be();
        break;
    case 3:
        in.read_u32_le();
        break;
    case 4:
        in.read_u32_be();
        break;
    case 5:
        in.read_i32_le();
        break;
    case 6:
        if (auto const n = in.read_u16_le(); n <= in.remaining())
            fuzz::check(in.read_bytes(n).size() == n, "read_bytes gives as many bytes as asked");
        break;
    case 7:
        fuzz::check(in.at_end() == (in.remaining() == 0), "at_end and remaining agree");
        break;
    default:
        in.seek(in.read_u16_le());
        break;
    }
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    std::ostringstream out;
    auto step = [&](char selector, auto const& value) {
        out.put(selector);
        tavrenk::save(out, value);
    };
    step(0, 'q');
    step(3, true);
    step(4, short(-2));
    step(6, std::numeric_limits<int>::min());
    step(9, 0xFFFFFFFFul);
    step(11, -0.5);
    step(12, std::string("text"));
    step(8, -1l);
    step(15, std::uint16_t(0x1234));
    out.put(19);
    tavrenk::save(out, std::uint16_t(2));
    out << "ab";
    step(21, std::uint16_t(2));
    return {{"record", out.str()}, {"cut_string", std::string("\x0c\x05\0\0\0ab", 7)}};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = fuzz::bytes_of(data, size);
    std::istringstream stream(bytes);
    tavrenk::bin_istream in(stream, "record");
    // Seeks may go back, so the number of steps is bounded instead of the position.
    for (std::size_t steps = 0; steps < 4 * size + 16; ++steps) {
        int const selector = stream.get();
        if (selector == std::char_traits<char>::eof()) break;
        switch (selector % 22) {
        case 0:
            primitive<char>(stream, bytes);
            break;
        case 1:
            primitive<signed char>(stream, bytes);
            break;
        case 2:
            primitive<unsigned char>(stream, bytes);
            break;
        case 3:
            primitive<bool>(stream, bytes);
            break;
        case 4:
            primitive<short>(stream, bytes);
            break;
        case 5:
            primitive<unsigned short>(stream, bytes);
            break;
        case 6:
            primitive<int>(stream, bytes);
            break;
        case 7:
            primitive<unsigned int>(stream, bytes);
            break;
        case 8:
            primitive<long>(stream, bytes);
            break;
        case 9:
            primitive<unsigned long>(stream, bytes);
            break;
        case 10:
            primitive<float>(stream, bytes);
            break;
        case 11:
            primitive<double>(stream, bytes);
            break;
        case 12:
            text(stream, bytes);
            break;
        default:
            binary(in, selector % 22 - 13);
            break;
        }
    }
    return 0;
}
