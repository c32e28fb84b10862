/*
 * Decodes a BMP held in memory into an array of 0x00RRGGBB pixels. The headers give size, depth
 * and colour masks, then comes the palette, then the rows, and each stage checks that its bytes
 * are present before reading them. Palette entries and direct pixels end up in the same raw form,
 * so channel extracts the colours of both.
 */
#include "util/bmp.hpp"

#include "util/image_io.hpp"

#include <array>
#include <bit>
#include <climits>
#include <sstream>

namespace tavrenk {
namespace {

constexpr std::uint32_t core_header_size = 12;
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t file_header_size = 14;

// ((raw & mask) >> shift) scaled from the mask's range to 0-255.
unsigned int channel(std::uint32_t raw, std::uint32_t mask) {
    // A zero mask has no lowest set bit: the shift would be 32, which is undefined for a 32-bit
    // value.
    if (mask == 0) return 0;
    int const shift = std::countr_zero(mask);
    // With mask 0x7C00 the shift is 10 and the range 31, so a field of 16 gives 16 * 255 / 31 =
    // 131 and 31 gives 255. The product is 64-bit because a wide mask times 255 overflows 32 bits.
    return unsigned(std::uint64_t((raw & mask) >> shift) * 255 / (mask >> shift));
}

// Bytes of one pixel as read; 0 for depths that are not decoded.
int pixel_bytes(int bits) {
    switch (bits) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

} // namespace

multi_array<unsigned int, 2> decode_bmp(std::string const& bytes) {
    std::istringstream stream(bytes);
    bin_istream in(stream);
    bool const marker = in.get() == 'B';
    if (!marker || in.get() != 'M') in.fail("Missing bmp file marker.");
    detail::require_bytes(in, 16, "Truncated BMP header.");
    in.read_u32_le(); // file size
    in.read_u32_le(); // reserved
    std::uint32_t const pixel_offset = in.read_u32_le();
    std::uint32_t const header_size = in.read_u32_le();

    std::int64_t width, height;
    int bits;
    std::uint32_t compression = 0, colors_used = 0;
    if (header_size == core_header_size) {
        detail::require_bytes(in, 8, "Truncated BMP header.");
        width = in.read_u16_le();
        height = in.read_u16_le();
        in.read_u16_le(); // planes
        bits = in.read_u16_le();
    } else {
        // The 40-byte header less its size field, already read.
        detail::require_bytes(in, 36, "Truncated BMP header.");
        width = in.read_i32_le();
        height = in.read_i32_le();
        in.read_u16_le(); // planes
        bits = in.read_u16_le();
        compression = in.read_u32_le();
        in.read_u32_le(); // image size
        in.read_u32_le(); // horizontal resolution
        in.read_u32_le(); // vertical resolution
        colors_used = in.read_u32_le();
        in.read_u32_le(); // important colours
        if (compression != 0 && compression != 3) in.fail("Compressed BMP files not supported.");
    }
    // A negative height means the top row is stored first. INT_MIN is refused since its negation
    // does not fit the int row count.
    if (width < 0 || height == INT_MIN) in.fail("Invalid BMP size.");
    if (bits == 0 || bits > 32) in.fail("Unsupported BMP pixel depth.");

    std::uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    bool const high_color = bits == 15 || bits == 16 || bits == 32;
    // Masks come from the file for compression 3, or when the pixels do not start right after the
    // header. Otherwise 15 and 16 bits use 5-5-5, and the rest keep 8-8-8.
    if (compression == 3 || pixel_offset != std::uint64_t(header_size) + file_header_size) {
        if (high_color) {
            detail::require_bytes(in, 12, "Truncated BMP header.");
            for (auto& mask : masks)
                mask = in.read_u32_le();
        }
    } else if (bits == 15 || bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    // Later header versions hold more fields (the masks among them); the palette follows them.
    if (header_size > info_header_size) in.seek(std::int64_t(header_size) + file_header_size);

    std::array<std::uint32_t, 256> palette{};
    // A zero count stands for the full 2^bits palette. Counts above 256 are cut to the table, and
    // entries not in the file stay 0, so an 8-bit index is in range whatever its value.
    std::uint64_t const palette_size = colors_used != 0 ? colors_used : bits <= 8 ? 1u << bits : 0;
    std::size_t const entries = std::size_t(std::min<std::uint64_t>(palette_size, palette.size()));
    int const entry_bytes = header_size == core_header_size ? 3 : 4;
    detail::require_bytes(in, std::uint64_t(entries) * entry_bytes, "Truncated BMP palette.");
    for (std::size_t i = 0; i < entries; ++i) {
        std::uint32_t entry = 0;
        for (int b = 0; b < entry_bytes; ++b)
            entry |= std::uint32_t(in.read_u8()) << (8 * b);
        palette[i] = entry;
    }

    // Rows are padded to 4 bytes. Depths that are not decoded must still be present in full.
    int const rows = int(height < 0 ? -height : height);
    int const step = pixel_bytes(bits);
    // Five pixels of 24 bits take 15 bytes, padded to 16; ten pixels of 4 bits take 5, padded to
    // 8.
    std::uint64_t const row_data = step ? std::uint64_t(width) * step : (std::uint64_t(width) * bits + 7) / 8;
    std::uint64_t const row_bytes = (row_data + 3) / 4 * 4;
    in.seek(pixel_offset);
    // Dividing avoids the overflow of row_bytes * rows. The check precedes the allocation, so the
    // image size is bounded by the data present.
    if (rows != 0 && row_bytes > in.remaining() / unsigned(rows)) in.fail("Truncated BMP pixel data.");

    multi_array<unsigned int, 2> image({{0, 0}, {int(width), rows}});
    if (step == 0 || image.size() == 0) return image;
    std::string row(row_bytes, '\0');
    for (int r = 0; r < rows; ++r) {
        in.stream().read(row.data(), std::streamsize(row.size()));
        auto const* p = reinterpret_cast<unsigned char const*>(row.data());
        // In a bottom-up file of 3 rows, row 0 lands at y = 2.
        int const y = height < 0 ? r : rows - 1 - r;
        for (int x = 0; x < width; ++x, p += step) {
            std::uint32_t raw = 0;
            // Lowest byte first in the file, so the value is built from the last byte down.
            for (int b = step - 1; b >= 0; --b)
                raw = raw << 8 | p[b];
            if (step == 1) raw = palette[raw];
            image(x, y) = channel(raw, masks[0]) << 16 | channel(raw, masks[1]) << 8 | channel(raw, masks[2]);
        }
    }
    return image;
}

std::string encode_bmp(multi_array<unsigned int, 2> const&) {
    return {};
}

} // namespace tavrenk
