// The project's own renderer interface: the subset of calls the engine and the game make,
// served by an OpenGL 3.3 back end or by a recording back end that draws nothing.
#pragma once

#include <bimg/bimg.h>

#include <cstdarg>
#include <cstdint>

#define BGFX_CLEAR_NONE UINT16_C(0x0000)
#define BGFX_CLEAR_COLOR UINT16_C(0x0001)
#define BGFX_CLEAR_DEPTH UINT16_C(0x0002)

#define BGFX_RESET_NONE UINT32_C(0x00000000)
#define BGFX_RESET_VSYNC UINT32_C(0x00000080)

#define BGFX_DEBUG_TEXT UINT32_C(0x00000008)

#define BGFX_SAMPLER_NONE UINT32_C(0x00000000)
#define BGFX_SAMPLER_U_CLAMP UINT32_C(0x00000002)
#define BGFX_SAMPLER_V_CLAMP UINT32_C(0x00000008)
#define BGFX_SAMPLER_MIN_POINT UINT32_C(0x00000040)
#define BGFX_SAMPLER_MAG_POINT UINT32_C(0x00000100)
#define BGFX_SAMPLER_MIP_POINT UINT32_C(0x00000400)
#define BGFX_SAMPLER_POINT (BGFX_SAMPLER_MIN_POINT | BGFX_SAMPLER_MAG_POINT | BGFX_SAMPLER_MIP_POINT)

// Render state of one draw. Colour writes cover red, green and blue; alpha is never written.
#define BGFX_STATE_WRITE_RGB UINT64_C(0x0000000000000007)
#define BGFX_STATE_WRITE_Z UINT64_C(0x0000000000000040)
#define BGFX_STATE_DEPTH_TEST_LESS UINT64_C(0x0000000000000010)
#define BGFX_STATE_DEPTH_TEST_MASK UINT64_C(0x0000000000000030)

// Blend factors sit in bits 12-15 (source); BGFX_STATE_BLEND_FUNC moves the destination to bits 16-19.
#define BGFX_STATE_BLEND_ONE UINT64_C(0x0000000000002000)
#define BGFX_STATE_BLEND_SRC_ALPHA UINT64_C(0x0000000000003000)
#define BGFX_STATE_BLEND_INV_SRC_ALPHA UINT64_C(0x0000000000004000)
#define BGFX_STATE_BLEND_SHIFT 12
#define BGFX_STATE_BLEND_MASK UINT64_C(0x00000000000ff000)
#define BGFX_STATE_BLEND_FUNC(_src, _dst) (UINT64_C(0) | (_src) | ((_dst) << 4))

// Blend equations sit in bits 28-30; adding is the default.
#define BGFX_STATE_BLEND_EQUATION_REVSUB UINT64_C(0x0000000020000000)
#define BGFX_STATE_BLEND_EQUATION_SHIFT 28
#define BGFX_STATE_BLEND_EQUATION_MASK UINT64_C(0x0000000070000000)
#define BGFX_STATE_BLEND_EQUATION(_equation) (UINT64_C(0) | (_equation))

#define BGFX_STATE_BLEND_ALPHA                                                                               \
    BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_SRC_ALPHA, BGFX_STATE_BLEND_INV_SRC_ALPHA)

// What a draw gets when no state was set for it.
#define BGFX_STATE_DEFAULT (BGFX_STATE_WRITE_RGB | BGFX_STATE_WRITE_Z | BGFX_STATE_DEPTH_TEST_LESS)

#define BGFX_INVALID_HANDLE                                                                                  \
    { bgfx::kInvalidHandle }

namespace bgfx {

constexpr uint16_t kInvalidHandle = UINT16_MAX;

struct TextureHandle {
    uint16_t idx;
};
struct ShaderHandle {
    uint16_t idx;
};
struct ProgramHandle {
    uint16_t idx;
};
struct VertexBufferHandle {
    uint16_t idx;
};
struct IndexBufferHandle {
    uint16_t idx;
};
struct UniformHandle {
    uint16_t idx;
};

template <class Handle> constexpr bool isValid(Handle handle) {
    return handle.idx != kInvalidHandle;
}

using ViewId = uint16_t;

struct RendererType {
    enum Enum { Noop, Direct3D9, Direct3D11, Direct3D12, Gnm, Metal, Nvn, OpenGLES, OpenGL, Vulkan, Count };
};

struct TextureFormat {
    enum Enum { RGBA8 = bimg::TextureFormat::RGBA8, Count = bimg::TextureFormat::Count };
};

struct Fatal {
    enum Enum { DebugCheck, InvalidShader, UnableToInitialize, UnableToCreateTexture, DeviceLost, Count };
};

struct RenderFrame {
    enum Enum { NoContext, Render, Timeout, Exiting, Count };
};

struct ViewMode {
    enum Enum { Default, Sequential, Count };
};

struct UniformType {
    enum Enum { Sampler, Vec4, Count };
};

struct Attrib {
    enum Enum { Position, TexCoord0, Count };
};

struct AttribType {
    enum Enum { Float, Count };
};

// Receives the renderer's fatal errors and traces. A fatal error that returns leaves the offending call
// without effect.
class CallbackI {
public:
    virtual ~CallbackI() = default;
    virtual void fatal(const char* filePath, uint16_t line, Fatal::Enum code, const char* str) = 0;
    virtual void traceVargs(const char* filePath, uint16_t line, const char* format, va_list argList) = 0;
};

// nwh is the SDL_Window the renderer draws into; the other handles are unused.
struct PlatformData {
    void* ndt = nullptr;
    void* nwh = nullptr;
    void* context = nullptr;
    void* backBuffer = nullptr;
    void* backBufferDS = nullptr;
};

struct Resolution {
    TextureFormat::Enum format = TextureFormat::RGBA8;
    uint32_t width = 1280;
    uint32_t height = 720;
    uint32_t reset = BGFX_RESET_NONE;
};

struct Init {
    RendererType::Enum type = RendererType::Count; // Count: choose automatically
    bool debug = false;
    PlatformData platformData;
    Resolution resolution;
    CallbackI* callback = nullptr;
};

struct Caps {
    RendererType::Enum rendererType = RendererType::Noop;
    bool homogeneousDepth = true; // clip-space depth runs from -1 to 1
};

struct Memory {
    uint8_t* data;
    uint32_t size;
};

using ReleaseFn = void (*)(void* ptr, void* userData);

class VertexLayout {
public:
    VertexLayout& begin(RendererType::Enum renderer = RendererType::Noop);
    VertexLayout& add(Attrib::Enum attrib, uint8_t num, AttribType::Enum type, bool normalized = false,
                      bool asInt = false);
    void end();

    bool has(Attrib::Enum attrib) const { return m_num[attrib] != 0; }
    uint8_t num(Attrib::Enum attrib) const { return m_num[attrib]; }
    uint16_t offset(Attrib::Enum attrib) const { return m_offset[attrib]; }
    uint16_t getStride() const { return m_stride; }

private:
    uint16_t m_stride = 0;
    uint16_t m_offset[Attrib::Count] = {};
    uint8_t m_num[Attrib::Count] = {};
};

void setPlatformData(const PlatformData& data);
bool init(const Init& init = {});
void shutdown();
void reset(uint32_t width, uint32_t height, uint32_t flags = BGFX_RESET_NONE,
           TextureFormat::Enum format = TextureFormat::Count);
// Draws and presents everything submitted since the last frame, then carries out the destructions and
// memory releases requested during it. Returns the number of the frame just finished.
uint32_t frame(bool capture = false);
// Rendering always happens on the calling thread.
RenderFrame::Enum renderFrame(int32_t msecs = -1);
void setDebug(uint32_t debug);
RendererType::Enum getRendererType();
const Caps* getCaps();

void setViewRect(ViewId id, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
void setViewClear(ViewId id, uint16_t flags, uint32_t rgba = 0x000000ff, float depth = 1.0f,
                  uint8_t stencil = 0);
void setViewMode(ViewId id, ViewMode::Enum mode = ViewMode::Default);
// Matrices are 16 floats, column by column, translation in elements 12-14; null keeps identity.
void setViewTransform(ViewId id, const void* view, const void* proj);
void touch(ViewId id);

const Memory* copy(const void* data, uint32_t size);
const Memory* makeRef(const void* data, uint32_t size, ReleaseFn releaseFn = nullptr,
                      void* userData = nullptr);

ShaderHandle createShader(const Memory* mem);
void setName(ShaderHandle handle, const char* name, int32_t len = INT32_MAX);
ProgramHandle createProgram(ShaderHandle vsh, ShaderHandle fsh, bool destroyShaders = false);
TextureHandle createTexture2D(uint16_t width, uint16_t height, bool hasMips, uint16_t numLayers,
                              TextureFormat::Enum format, uint64_t flags = BGFX_SAMPLER_NONE,
                              const Memory* mem = nullptr);
UniformHandle createUniform(const char* name, UniformType::Enum type, uint16_t num = 1);
VertexBufferHandle createVertexBuffer(const Memory* mem, const VertexLayout& layout);
IndexBufferHandle createIndexBuffer(const Memory* mem);

void destroy(ShaderHandle handle);
void destroy(ProgramHandle handle);
void destroy(TextureHandle handle);
void destroy(UniformHandle handle);
void destroy(VertexBufferHandle handle);
void destroy(IndexBufferHandle handle);

// Per-draw state; submit uses it and resets it.
uint32_t setTransform(const void* mtx, uint16_t num = 1);
void setVertexBuffer(uint8_t stream, VertexBufferHandle handle);
void setIndexBuffer(IndexBufferHandle handle);
void setTexture(uint8_t stage, UniformHandle sampler, TextureHandle handle, uint32_t flags = UINT32_MAX);
void setState(uint64_t state, uint32_t rgba = 0);
// Uniform values stay until they are set again, across draws and frames.
void setUniform(UniformHandle handle, const void* value, uint16_t num = 1);
void submit(ViewId id, ProgramHandle program);

} // namespace bgfx
