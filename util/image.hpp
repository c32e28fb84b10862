#pragma once

#include "util/multi_array.hpp"

#include <string>

namespace tavrenk {

// Engine pixels are T << 24 | R << 16 | G << 8 | B: T is the transparency (0 opaque), the
// colours are premultiplied by the opacity, and 0xFF000000 is the fully transparent pixel.
inline constexpr unsigned int transparent_pixel = 0xFF000000u;

// The quintash bitmap: the engine's lossless 32-bit format.
multi_array<unsigned int, 2> decode_bitmap(std::string const& bytes);
std::string encode_bitmap(multi_array<unsigned int, 2> const& image);

// Codecs chosen by file extension ("bmp", "bitmap", "t5p"; case matters). An unknown
// extension is warned about and treated as a quintash bitmap.
multi_array<unsigned int, 2> decode_image(std::string const& bytes, std::string const& extension);
std::string encode_image(multi_array<unsigned int, 2> const& image, std::string const& extension);
bool is_valid_image_extension(std::string const& extension);

// Colours a grey image, blending from the colour for grey 0 to the colour for grey 255.
multi_array<unsigned int, 2> greyscale_to_color(multi_array<unsigned char, 2> const& grey,
                                                unsigned int color0, unsigned int color255);

// Blends the source over the target with the source's (0, 0) at the given position.
void render_image(multi_array<unsigned int, 2>& target, multi_array<unsigned int, 2> const& source,
                  vector<int, 2> const& position);

// Shrinks by an integer factor, averaging each factor x factor block lane by lane.
multi_array<unsigned int, 2> scale_down_image(multi_array<unsigned int, 2> const& image, int factor);
multi_array<unsigned char, 2> scale_down_image(multi_array<unsigned char, 2> const& image, int factor);

} // namespace tavrenk
