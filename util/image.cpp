/*
 * Converts pixel arrays to and from encoded bytes, and tints, blends and shrinks them. Encoding
 * and decoding by extension go through one table of function pairs. The pixel routines split a
 * pixel into 8-bit lanes, work on each lane in wider integers and reassemble the result by shifts,
 * so no lane may exceed 255 or it would spill into its neighbour.
 */
#include "util/image.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/bin_ostream.hpp"
#include "util/bmp.hpp"
#include "util/image_io.hpp"
#include "util/t5p.hpp"

#include <map>
#include <sstream>

namespace tavrenk {
namespace {

constexpr char bitmap_magic[] = "Quintash bitmap";
constexpr unsigned int max_bitmap_side = 0x20000;

struct codec {
    std::string (*encode)(multi_array<unsigned int, 2> const&);
    multi_array<unsigned int, 2> (*decode)(std::string const&);
};

// The table is built on the first call and lives until the program ends, so codec_for can return
// references into it. The cast on decode_t5p picks one overload, since a bare overloaded name does
// not settle the pointer type.
std::map<std::string, codec> const& codecs() {
    static std::map<std::string, codec> const table{
        {"bmp", {encode_bmp, decode_bmp}},
        {"bitmap", {encode_bitmap, decode_bitmap}},
        {"t5p", {encode_t5p, static_cast<multi_array<unsigned int, 2> (*)(std::string const&)>(decode_t5p)}},
    };
    return table;
}

codec const& codec_for(std::string const& extension) {
    auto const it = codecs().find(extension);
    if (it != codecs().end()) return it->second;
    log(log_level::wrn, "Unrecognized image file extension: '%s'.", extension);
    return codecs().at("bitmap");
}

unsigned int lane(unsigned int p, int i) {
    return p >> (8 * i) & 0xFF;
}

// Averages blocks lane by lane; sizeof(T) gives the lane count, so the same code serves grey bytes
// and 32-bit pixels. An image of 0 by 0 comes back unchanged whatever the factor, but one with a
// single zero side throws.
template <class T> multi_array<T, 2> scale_down(multi_array<T, 2> const& image, int factor) {
    int const w = image.width(), h = image.height();
    if (factor == 1 || (w == 0 && h == 0)) return image;
    if (factor < 1 || w <= 0 || h <= 0)
        BOOST_THROW_EXCEPTION(
            error("Cannot scale down an image of size %s by %s.", image.bounds().size(), factor));
    // Each side keeps at least one pixel, and blocks shrink to fit a side shorter than the factor.
    // A 10x3 image with factor 4 becomes 2x1 from blocks of 4x3; columns 8 and 9 are left over and
    // do not count.
    int const nw = std::max(w / factor, 1), nh = std::max(h / factor, 1);
    int const bx = std::min(factor, w), by = std::min(factor, h);
    constexpr int lanes = sizeof(T);
    multi_array<T, 2> result({{0, 0}, {nw, nh}});
    auto const origin = image.bounds().min;
    for (int j = 0; j < nh; ++j)
        for (int i = 0; i < nw; ++i) {
            // A 32-bit sum could overflow once a block passes about 16.8 million pixels of value
            // 255.
            std::uint64_t sums[lanes] = {};
            for (int y = 0; y < by; ++y)
                for (int x = 0; x < bx; ++x) {
                    unsigned int const p = image(origin.x() + bx * i + x, origin.y() + by * j + y);
                    for (int k = 0; k < lanes; ++k)
                        sums[k] += lane(p, k);
                }
            unsigned int p = 0;
            // The division rounds down, so lanes 1 and 2 average to 1.
            for (int k = 0; k < lanes; ++k)
                p |= unsigned(sums[k] / (std::uint64_t(bx) * by)) << (8 * k);
            result(i, j) = T(p);
        }
    return result;
}

} // namespace

multi_array<unsigned int, 2> decode_bitmap(std::string const& bytes) {
    std::istringstream stream(bytes);
    bin_istream in(stream);
    bool magic = true;
    for (int i = 0; i < 15; ++i)
        magic &= in.get() == static_cast<unsigned char>(bitmap_magic[i]);
    if (!magic || in.get() != 0) in.fail("Not a quintash bitmap.");
    detail::require_bytes(in, 12, "Truncated bitmap header.");
    if (in.read_u32_le() != 0) in.fail("Unsupported bitmap version.");
    unsigned int const width = in.read_u32_le(), height = in.read_u32_le();
    if (width >= max_bitmap_side || height >= max_bitmap_side) in.fail("Unreasonably large bitmap.");
    // Both sides are below 2^17, so the count stays below 2^34 and four times it fits easily. The
    // length check comes before the array is made, so a short file cannot ask for a large
    // allocation.
    std::uint64_t const count = std::uint64_t(width) * height;
    detail::require_bytes(in, 4 * count, "Truncated bitmap.");
    multi_array<unsigned int, 2> image({{0, 0}, {int(width), int(height)}});
    detail::read_le_values<4>(in, image.data(), image.size(), [](std::uint32_t v) { return v; });
    if (!in.at_end()) in.fail("Extra data past end of bitmap.");
    return image;
}

std::string encode_bitmap(multi_array<unsigned int, 2> const& image) {
    std::ostringstream stream;
    bin_ostream out(stream);
    out.write_bytes({bitmap_magic, sizeof bitmap_magic}); // with its terminating zero
    out.write_u32_le(0);
    out.write_u32_le(unsigned(image.width()));
    out.write_u32_le(unsigned(image.height()));
    // Pixels go out in storage order, x fastest. The origin of the bounds is not written, so a
    // decoded image starts at (0, 0).
    for (unsigned int p : image)
        out.write_u32_le(p);
    return std::move(stream).str();
}

multi_array<unsigned int, 2> decode_image(std::string const& bytes, std::string const& extension) {
    return codec_for(extension).decode(bytes);
}

std::string encode_image(multi_array<unsigned int, 2> const& image, std::string const& extension) {
    return codec_for(extension).encode(image);
}

bool is_valid_image_extension(std::string const& extension) {
    return codecs().count(extension) != 0;
}

multi_array<unsigned int, 2> greyscale_to_color(multi_array<unsigned char, 2> const& grey,
                                                unsigned int color0, unsigned int color255) {
    // Blend the opacities, not the transparencies, then turn the result back.
    color0 ^= 0xFF000000u;
    color255 ^= 0xFF000000u;
    multi_array<unsigned int, 2> result(grey.bounds());
    // Both arrays share the same bounds and so the same storage order, which lets one iterator
    // keep step with the other.
    auto out = result.begin();
    for (unsigned int g : grey) {
        // The weights 255 - g and g add up to 255, so grey 0 and 255 give the end colours exactly
        // and no lane overflows. Grey 128 between lanes 0 and 255 gives 128 * 255 / 255 = 128.
        unsigned int p = 0;
        for (int k = 0; k < 4; ++k)
            p |= ((255 - g) * lane(color0, k) + g * lane(color255, k)) / 255 << (8 * k);
        *out++ = p ^ 0xFF000000u;
    }
    return result;
}

void render_image(multi_array<unsigned int, 2>& target, multi_array<unsigned int, 2> const& source,
                  vector<int, 2> const& position) {
    // Clipping to the overlap keeps both lookups inside their arrays, even when the position is
    // negative.
    auto const area = intersect(target.bounds(), source.bounds() + position);
    for (int y = area.min.y(); y < area.max.y(); ++y)
        for (int x = area.min.x(); x < area.max.x(); ++x) {
            unsigned int const s = source(x - position.x(), y - position.y());
            unsigned int& d = target(x, y);
            unsigned int const t = s >> 24;
            // The target's opacity, scaled by the source's transparency, is taken off t. With t =
            // 128, an opaque target gives 128 - 128 = 0, still opaque, while a fully transparent
            // one gives 128. The part taken off is at most t, so this cannot wrap.
            unsigned int p = (t - (255 - (d >> 24)) * t / 255) << 24;
            // Source colours are already premultiplied and are added whole; only the target is
            // scaled. The cap at 255 stops an oversized sum from carrying into the next lane.
            for (int k = 0; k < 3; ++k)
                p |= std::min(lane(s, k) + lane(d, k) * t / 255, 255u) << (8 * k);
            d = p;
        }
}

multi_array<unsigned int, 2> scale_down_image(multi_array<unsigned int, 2> const& image, int factor) {
    return scale_down(image, factor);
}

multi_array<unsigned char, 2> scale_down_image(multi_array<unsigned char, 2> const& image, int factor) {
    return scale_down(image, factor);
}

} // namespace tavrenk
