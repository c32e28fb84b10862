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
template <class T> void primitive(tavrenk::bin_istream& in, std::string const& bytes) {
    auto& stream = in.stream();
    std::streamoff const start = stream.tellg();
    T value{};
    tavrenk::load(stream, value);
    if constexpr (!std::is_same_v<T, float> && !std::is_same_v<T, bool>)
        if (!stream.fail()) check_saved_as(value, bytes, stream, start);
}

// A string cut short keeps the bytes that were there, then 0xFF up to its length while the gap is small.
void text(tavrenk::bin_istream& in, std::string const& bytes) {
    auto& stream = in.stream();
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

using step = void (*)(tavrenk::bin_istream&, std::string const&);

// The steps a selector byte chooses, by its value modulo their number: the record primitives, then the
// named stream's reads, whose lengths from the data are checked against what remains, as its callers do.
constexpr step steps[] = {
    primitive<char>,
    primitive<signed char>,
    primitive<unsigned char>,
    primitive<bool>,
    primitive<short>,
    primitive<unsigned short>,
    primitive<int>,
    primitive<unsigned int>,
    primitive<long>,
    primitive<unsigned long>,
    primitive<float>,
    primitive<double>,
    text,
    [](tavrenk::bin_istream& in, std::string const&) { in.read_u8(); },
    [](tavrenk::bin_istream& in, std::string const&) { in.read_u16_le(); },
    [](tavrenk::bin_istream& in, std::string const&) { in.read_u16_be(); },
    [](tavrenk::bin_istream& in, std::string const&) { in.read_u32_le(); },
    [](tavrenk::bin_istream& in, std::string const&) { in.read_u32_be(); },
    [](tavrenk::bin_istream& in, std::string const&) { in.read_i32_le(); },
    [](tavrenk::bin_istream& in, std::string const&) {
        if (auto const n = in.read_u16_le(); n <= in.remaining())
            fuzz::check(in.read_bytes(n).size() == n, "read_bytes gives as many bytes as asked");
    },
    [](tavrenk::bin_istream& in, std::string const&) {
        fuzz::check(in.at_end() == (in.remaining() == 0), "at_end and remaining agree");
    },
    [](tavrenk::bin_istream& in, std::string const&) { in.seek(in.read_u16_le()); },
};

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
    for (std::size_t taken = 0; taken < 4 * size + 16; ++taken) {
        int const selector = stream.get();
        if (selector == std::char_traits<char>::eof()) break;
        steps[std::size_t(selector) % std::size(steps)](in, bytes);
    }
    return 0;
}
