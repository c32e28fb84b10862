// Shared state of the renderer: handle tables, per-draw state and the frame being built.
#pragma once

#include <bgfx/bgfx.h>
#include <bgfx/standin.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bgfx::detail {

using standin::Matrix;
using standin::Vec4;

inline constexpr Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr uint16_t max_views = 256;

// Hands out indices and frees them again; an index becomes free only at the end of the frame in which
// it was destroyed.
class HandlePool {
public:
    uint16_t alloc();
    bool live(uint16_t idx) const { return idx < state_.size() && state_[idx] != free_slot; }
    bool pending(uint16_t idx) const { return idx < state_.size() && state_[idx] == pending_slot; }
    void mark_destroyed(uint16_t idx) { state_[idx] = pending_slot; }
    void release(uint16_t idx);
    uint32_t count() const { return count_; }

private:
    static constexpr uint8_t free_slot = 0, live_slot = 1, pending_slot = 2;
    std::vector<uint8_t> state_;
    std::vector<uint16_t> free_;
    uint32_t count_ = 0;
};

struct MemoryBlock : Memory {
    ReleaseFn release = nullptr;
    void* user = nullptr;
    bool owned = false;
};

struct Shader {
    std::string source;
    std::string name;
};

struct Program {
    std::string name;
};

struct Texture {
    uint16_t width = 0, height = 0;
    uint64_t flags = 0;
};

struct Uniform {
    uint32_t serial = 0; // tells a reused handle from its predecessor
    std::string name;
    UniformType::Enum type = UniformType::Vec4;
    bool has_value = false;
    Vec4 value{};
};

struct VertexBuffer {
    uint32_t vertices = 0;
};

struct IndexBuffer {
    uint32_t indices = 0;
};

struct View {
    uint16_t x = 0, y = 0, width = 0, height = 0;
    uint16_t clear_flags = BGFX_CLEAR_NONE;
    uint32_t clear_rgba = 0x000000ff;
    float clear_depth = 1.0f;
    uint8_t clear_stencil = 0;
    ViewMode::Enum mode = ViewMode::Default;
    Matrix view = identity;
    Matrix proj = identity;
    bool touched = false;
};

struct Draw {
    ViewId view;
    uint16_t program;
    uint16_t vertex_buffer;
    uint16_t index_buffer;
    uint16_t texture;
    uint16_t sampler;
    uint32_t sampler_flags;
    uint64_t state;
    uint32_t uniform_begin, uniform_end; // this draw's uniform values in the frame's list
    Matrix transform;
};

struct UniformValue {
    uint16_t uniform;
    Vec4 value;
};

// Everything the back end needs to draw one frame, in submission order.
struct FrameData {
    std::vector<Draw> draws;
    std::vector<UniformValue> uniform_values; // values of the uniforms at each submit, shared while unchanged
};

class Context;

class Backend {
public:
    virtual ~Backend() = default;
    virtual RendererType::Enum type() const = 0;
    virtual void reset(uint32_t width, uint32_t height, uint32_t flags) = 0;

    // Compiles and links; false when the sources are refused.
    virtual bool create_program(uint16_t idx, const Shader& vertex, const Shader& fragment) = 0;
    virtual void destroy_program(uint16_t idx) = 0;
    virtual void create_texture(uint16_t idx, const Texture& texture, const uint8_t* texels) = 0;
    virtual void destroy_texture(uint16_t idx) = 0;
    virtual void create_vertex_buffer(uint16_t idx, const Memory& mem, const VertexLayout& layout) = 0;
    virtual void destroy_vertex_buffer(uint16_t idx) = 0;
    virtual void create_index_buffer(uint16_t idx, const Memory& mem) = 0;
    virtual void destroy_index_buffer(uint16_t idx) = 0;

    // Draws (or records) the frame; views in order, each cleared once when it is used.
    virtual void render(Context& context, const FrameData& frame, uint32_t number) = 0;

    // What the Noop back end keeps for tests.
    virtual const standin::RecordedFrame* recorded() const { return nullptr; }
    virtual const standin::TextureData* texture_data(uint16_t) const { return nullptr; }
};

std::unique_ptr<Backend> make_noop_backend();
// Null when no OpenGL 3.3 context can be made on the window.
std::unique_ptr<Backend> make_opengl_backend(void* sdl_window, const Resolution& resolution);

class Context {
public:
    CallbackI* callback = nullptr;
    std::unique_ptr<Backend> backend;
    Caps caps;
    Resolution resolution;
    uint32_t debug = 0;
    uint32_t frame_number = 0;
    uint32_t uniform_serial = 0;

    HandlePool shader_handles, program_handles, texture_handles, uniform_handles, vertex_buffer_handles,
        index_buffer_handles;
    std::vector<Shader> shaders;
    std::vector<Program> programs;
    std::vector<Texture> textures;
    std::vector<Uniform> uniforms;
    std::vector<VertexBuffer> vertex_buffers;
    std::vector<IndexBuffer> index_buffers;
    std::array<View, max_views> views;

    enum class kind : uint8_t { shader, program, texture, uniform, vertex_buffer, index_buffer };
    std::vector<std::pair<kind, uint16_t>> doomed; // destroyed during this frame; freed at its end

    FrameData frame;
    Draw pending;                       // the draw being set up
    std::vector<MemoryBlock*> memories; // handed over during this frame; released at its end
    uint32_t memories_outstanding = 0;
    bool uniforms_changed = true; // since the last submit

    // Views with a draw or a touch this frame, in order.
    std::vector<ViewId> used_views() const;
};

// Reports through the callback, or on stderr and aborts without one.
void fatal(const char* file, uint16_t line, Fatal::Enum code, const char* message);
void trace(const char* file, uint16_t line, const char* format, ...);

} // namespace bgfx::detail
