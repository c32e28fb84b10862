/*
 * Converts between t5p bytes and pixel arrays. The 16-byte header holds the magic, two zero words
 * and a big-endian width and height; the pixels after it are little-endian. The string overloads
 * wrap the stream ones, and decoding from a string also checks that nothing is left over.
 */
#include "util/t5p.hpp"

#include "util/bin_ostream.hpp"
#include "util/image_io.hpp"

#include <sstream>

namespace tavrenk {

multi_array<unsigned int, 2> decode_t5p(bin_istream& in) {
    bool magic = in.get() == 't';
    magic &= in.get() == '5';
    magic &= in.get() == 'p';
    if (!magic || in.get() != 0) in.fail("Not an t5p image file.");
    detail::require_bytes(in, 12, "Truncated t5p header.");
    std::uint32_t const reserved0 = in.read_u32_le(), reserved1 = in.read_u32_le();
    if (reserved0 != 0 || reserved1 != 0) in.fail("Invalid t5p header.");
    int const width = in.read_u16_be(), height = in.read_u16_be();
    // The product is taken in 64 bits because 2 * 65535 * 65535 does not fit in 32. Checking
    // before the allocation keeps a short file from claiming a huge image.
    detail::require_bytes(in, 2 * std::uint64_t(width) * height, "Truncated t5p image.");
    multi_array<unsigned int, 2> image({{0, 0}, {width, height}});
    detail::read_le_values<2>(in, image.data(), image.size(),
                              [](std::uint32_t v) { return t5p_to_pixel(std::uint16_t(v)); });
    return image;
}

multi_array<unsigned int, 2> decode_t5p(std::string const& bytes) {
    std::istringstream stream(bytes);
    bin_istream in(stream);
    auto image = decode_t5p(in);
    if (!in.at_end()) in.fail("Extra data past end of t5p file.");
    return image;
}

void encode_t5p(multi_array<unsigned int, 2> const& image, bin_ostream& out) {
    // The explicit length is needed because the literal contains zero bytes, where a plain C
    // string would end.
    out.write_bytes({"t5p\0\0\0\0\0\0\0\0\0", 12});
    out.write_u16_be(std::uint16_t(image.width()));
    out.write_u16_be(std::uint16_t(image.height()));
    // Opaque colours from decode_t5p survive the trip back: 0x7C00 decodes to 0xFF0000, and 255 >>
    // 3 is 31 again.
    for (unsigned int p : image)
        out.write_u16_le(pixel_to_t5p(p));
}

std::string encode_t5p(multi_array<unsigned int, 2> const& image) {
    std::ostringstream stream;
    bin_ostream out(stream);
    encode_t5p(image, out);
    return std::move(stream).str();
}

} // namespace tavrenk
