/*
 * Writes nested chunks whose sizes are unknown until they end. Each open writes a code and a zero
 * size and pushes that field's position; each close pops the latest position and overwrites the
 * zero. The constructors open the outermost container, so it takes one close more than the
 * caller's own opens.
 */
#include "util/riff.hpp"

namespace tavrenk {
namespace {

constexpr unsigned int fourcc(char a, char b, char c, char d) {
    return static_cast<unsigned char>(a) | static_cast<unsigned char>(b) << 8 |
           static_cast<unsigned char>(c) << 16 | static_cast<unsigned>(static_cast<unsigned char>(d)) << 24;
}

unsigned int fourcc(qstring const& code) {
    // The four blanks make indexes 0 to 3 exist even for an empty code.
    auto const text = code.str() + "    ";
    return fourcc(text[0], text[1], text[2], text[3]);
}

} // namespace

riff_writer::riff_writer(qstring form) : riff_writer(fourcc(form)) {}

riff_writer::riff_writer(unsigned int form) : out(buffer) {
    init(form);
}

void riff_writer::init(unsigned int form) {
    open_sized(fourcc('R', 'I', 'F', 'F'));
    out.write_u32_le(form);
}

bin_ostream& riff_writer::open_chunk(qstring id) {
    return open_chunk(fourcc(id));
}

bin_ostream& riff_writer::open_chunk(unsigned int id) {
    open_sized(id);
    return out;
}

void riff_writer::open_list(qstring type) {
    open_list(fourcc(type));
}

void riff_writer::open_list(unsigned int type) {
    open_sized(fourcc('L', 'I', 'S', 'T'));
    out.write_u32_le(type);
}

void riff_writer::open_sized(unsigned int id) {
    out.write_u32_le(id);
    open_sizes.push_back(static_cast<std::int32_t>(buffer.tellp()));
    out.write_u32_le(0);
}

void riff_writer::close_chunk() {
    if (open_sizes.empty()) // nothing open: an unbalanced close changes nothing
        return;
    auto const end = static_cast<std::int32_t>(buffer.tellp());
    auto const size_at = open_sizes.back();
    open_sizes.pop_back();
    buffer.seekp(size_at);
    // The size leaves out its own 4-byte field: with the field at 16 and the end at 23, it is 3.
    out.write_u32_le(static_cast<std::uint32_t>(end - size_at - 4));
    // Without going back to the end, the next write would land on the chunk's data.
    buffer.seekp(end);
    // The pad byte counts only in the enclosing containers' sizes.
    if (end % 2 != 0) out.put(0);
}

} // namespace tavrenk
