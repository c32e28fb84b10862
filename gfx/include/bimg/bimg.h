// Image containers for texture data.
#pragma once

#include <bx/allocator.h>

#include <cstdint>

namespace bimg {

struct TextureFormat {
    enum Enum { RGBA8, Count };
};

struct ImageContainer {
    bx::AllocatorI* m_allocator;
    void* m_data;
    TextureFormat::Enum m_format;
    uint32_t m_size;
    uint32_t m_offset;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_depth;
    uint16_t m_numLayers;
    uint8_t m_numMips;
    bool m_hasAlpha;
    bool m_cubeMap;
};

struct ImageMip {
    TextureFormat::Enum m_format;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_depth;
    uint32_t m_size;
    uint8_t m_bpp;
    bool m_hasAlpha;
    const uint8_t* m_data;
};

// Allocates the container and its pixel storage as one block from the allocator; data, when given, is
// copied in. Returns null when the allocator fails or the format is unknown.
ImageContainer* imageAlloc(bx::AllocatorI* allocator, TextureFormat::Enum format, uint16_t width,
                           uint16_t height, uint16_t depth, uint16_t numLayers, bool cubeMap, bool hasMips,
                           const void* data = nullptr);

// Finds side and mip level lod in the image's data (size bytes); false when they are not there.
bool imageGetRawData(const ImageContainer& image, uint16_t side, uint8_t lod, const void* data, uint32_t size,
                     ImageMip& mip);

void imageFree(ImageContainer* image);

} // namespace bimg
