/*
 * Lays out RGBA8 images in one allocated block, with the container first and the texels after it,
 * and finds single mip levels in data laid out that way. Sides follow one another, each with its
 * whole mip chain from largest to smallest; imageAlloc and imageGetRawData share the size helpers,
 * so both must agree on this order.
 */
#include <bimg/bimg.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace bimg {

namespace {

constexpr uint32_t bytes_per_texel = 4;

// Pixel data starts after the container, rounded up so that texels stay aligned.
constexpr uint32_t data_offset = (sizeof(ImageContainer) + 15) / 16 * 16;

// Each dimension halves per level but never drops below 1: an 8 by 2 image at lod 2 is 2 by 1, or
// 8 bytes.
uint32_t mip_size(const ImageContainer& image, uint8_t lod) {
    uint32_t const w = std::max(image.m_width >> lod, 1u);
    uint32_t const h = std::max(image.m_height >> lod, 1u);
    uint32_t const d = std::max(image.m_depth >> lod, 1u);
    return w * h * d * bytes_per_texel;
}

// A 4 by 4 image with 3 levels takes 64 + 16 + 4 = 84 bytes per side.
uint32_t side_size(const ImageContainer& image) {
    uint32_t size = 0;
    for (uint8_t lod = 0; lod < image.m_numMips; ++lod)
        size += mip_size(image, lod);
    return size;
}

// A cube map has six sides per layer, so two layers give 12.
uint16_t side_count(const ImageContainer& image) {
    return uint16_t(image.m_numLayers * (image.m_cubeMap ? 6 : 1));
}

} // namespace

ImageContainer* imageAlloc(bx::AllocatorI* allocator, TextureFormat::Enum format, uint16_t width,
                           uint16_t height, uint16_t depth, uint16_t numLayers, bool cubeMap, bool hasMips,
                           const void* data) {
    if (format != TextureFormat::RGBA8) return nullptr;
    ImageContainer image{};
    image.m_allocator = allocator;
    image.m_format = format;
    image.m_width = std::max<uint32_t>(width, 1);
    image.m_height = std::max<uint32_t>(height, 1);
    image.m_depth = std::max<uint32_t>(depth, 1);
    image.m_numLayers = std::max<uint16_t>(numLayers, 1);
    image.m_cubeMap = cubeMap;
    image.m_hasAlpha = true;
    image.m_numMips = 1;
    if (hasMips)
        while ((std::max({image.m_width, image.m_height, image.m_depth}) >> image.m_numMips) != 0)
            ++image.m_numMips;
    uint64_t const size = uint64_t(side_size(image)) * side_count(image);
    if (size > UINT32_MAX - data_offset) return nullptr;
    image.m_size = uint32_t(size);

    void* block = allocator->realloc(nullptr, data_offset + image.m_size, 16, __FILE__, __LINE__);
    if (block == nullptr) return nullptr;
    image.m_data = static_cast<uint8_t*>(block) + data_offset;
    // The data must cover all sides and levels, m_size bytes in total. Without it the texels are
    // left unset.
    if (data != nullptr) std::memcpy(image.m_data, data, image.m_size);
    return new (block) ImageContainer(image);
}

bool imageGetRawData(const ImageContainer& image, uint16_t side, uint8_t lod, const void* data, uint32_t size,
                     ImageMip& mip) {
    if (data == nullptr || side >= side_count(image) || lod >= image.m_numMips) return false;
    // Skips whole sides, then larger levels: in the 84-byte example, side 1 at lod 1 starts at 84
    // + 64 = 148.
    uint64_t offset = uint64_t(side) * side_size(image);
    for (uint8_t l = 0; l < lod; ++l)
        offset += mip_size(image, l);
    uint32_t const bytes = mip_size(image, lod);
    if (offset + bytes > size) return false;
    mip.m_format = image.m_format;
    mip.m_width = std::max(image.m_width >> lod, 1u);
    mip.m_height = std::max(image.m_height >> lod, 1u);
    mip.m_depth = std::max(image.m_depth >> lod, 1u);
    mip.m_size = bytes;
    mip.m_bpp = bytes_per_texel * 8;
    mip.m_hasAlpha = image.m_hasAlpha;
    // Points into the caller's data, which must outlive the mip.
    mip.m_data = static_cast<const uint8_t*>(data) + offset;
    return true;
}

void imageFree(ImageContainer* image) {
    if (image == nullptr) return;
    // Read before the destructor ends the container's life; freeing the block releases the texels
    // too.
    bx::AllocatorI* allocator = image->m_allocator;
    image->~ImageContainer();
    allocator->realloc(image, 0, 16, __FILE__, __LINE__);
}

} // namespace bimg
