// What this renderer offers beyond the common interface: the window flags its back end needs, and the
// recording that the Noop back end keeps for tests.
#pragma once

#include <bgfx/bgfx.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bgfx::standin {

// SDL window flags to add when creating the window the renderer will draw into: SDL_WINDOW_OPENGL unless
// TAVRENK_RENDERER=noop. Also sets the OpenGL attributes the back end needs. Call after SDL video starts.
uint32_t windowFlags();

using Matrix = std::array<float, 16>;
using Vec4 = std::array<float, 4>;

struct RecordedDraw {
    ViewId view;
    std::string program; // the vertex shader's name up to its last '.'
    ProgramHandle programHandle;
    TextureHandle texture; // stage 0; invalid when none was set
    uint32_t samplerFlags;
    Matrix transform;
    std::vector<std::pair<std::string, Vec4>> uniforms; // every vec4 uniform that has a value, by handle
    uint64_t state;
    uint32_t vertices; // 0 without a vertex buffer
    uint32_t indices;  // 0 without an index buffer
    Matrix viewMatrix;
    Matrix projMatrix;

    const Vec4* uniform(std::string_view name) const {
        for (auto const& u : uniforms)
            if (u.first == name) return &u.second;
        return nullptr;
    }
};

struct RecordedClear {
    ViewId view;
    uint16_t flags;
    uint32_t rgba;
    float depth;
    uint8_t stencil;
};

struct RecordedFrame {
    uint32_t number = 0;
    std::vector<RecordedClear> clears; // in view order
    std::vector<RecordedDraw> draws;   // in the order they were drawn
};

// Lets go of the running renderer without releasing anything, for the end of the process: the window
// system may be gone by then. Afterwards shutdown and destroy do nothing until the next init.
void abandon();

// The last frame the Noop back end finished; empty under OpenGL.
const RecordedFrame& lastFrame();

// Handles created and not yet freed; a destroyed handle counts until the end of its frame.
struct LiveHandles {
    uint32_t shaders, programs, textures, uniforms, vertexBuffers, indexBuffers;
    uint32_t memories; // memory blocks handed over and not yet released
};
LiveHandles liveHandles();

// A texture's size, sampler flags and texels as the Noop back end received them; null under OpenGL or
// for a handle that is not live.
struct TextureData {
    uint16_t width, height;
    uint64_t flags;
    std::vector<uint8_t> texels; // RGBA8, top row first
};
const TextureData* textureData(TextureHandle handle);

} // namespace bgfx::standin
