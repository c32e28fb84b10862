/*
 * Keeps the single renderer context and turns API calls into a recorded frame that a back end,
 * OpenGL or Noop, then renders. Resources live in tables indexed by handles from per-kind pools.
 * The set calls for transform, buffers, texture and state fill one pending draw, which submit
 * copies into the frame and then resets. frame renders the recording, clears it, and only
 * afterwards frees destroyed handles and handed-over memory, so whatever a draw refers to lasts
 * until it has been drawn. init must succeed before any call that goes through ctx, which ends the
 * process when there is no context.
 */
#include "context.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace bgfx {

namespace detail {

// Reuses the most recently freed index before growing the pool. Growth stops at kInvalidHandle
// slots, so that value is never given out as a real index and can stand for failure in the create
// functions.
uint16_t HandlePool::alloc() {
    uint16_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else if (state_.size() < kInvalidHandle) {
        idx = uint16_t(state_.size());
        state_.push_back(free_slot);
    } else {
        return kInvalidHandle;
    }
    state_[idx] = live_slot;
    ++count_;
    return idx;
}

// The index can be handed out again at once, so it must be released exactly once and only when
// nothing still refers to it. That is why destroyed handles wait for collect.
void HandlePool::release(uint16_t idx) {
    state_[idx] = free_slot;
    free_.push_back(idx);
    --count_;
}

// A view counts as used when it was touched or when a draw names it. The result is in ascending
// order without duplicates, however many draws share a view.
std::vector<ViewId> Context::used_views() const {
    std::vector<bool> used(max_views);
    for (ViewId id = 0; id < max_views; ++id)
        used[id] = views[id].touched;
    for (auto const& draw : frame.draws)
        used[draw.view] = true;
    std::vector<ViewId> result;
    for (ViewId id = 0; id < max_views; ++id)
        if (used[id]) result.push_back(id);
    return result;
}

namespace {

// Held outside the context because setPlatformData may be called before init creates one. It also
// outlives shutdown, so a later init can use it again.
PlatformData platform_data;
// Null means not running. init, shutdown, doom and the standin functions test this pointer to
// decide whether there is anything to act on.
std::unique_ptr<Context> context;
// A context let go at the end of the process: kept reachable and never destroyed, since its back end
// would call into a window system that may be gone.
Context* abandoned = nullptr;

// The state a draw starts from: view 0, no program, buffers, sampler or texture, default state, an
// empty uniform range and the identity transform. The values are positional and must follow the
// member order of Draw.
constexpr Draw fresh_draw() {
    return Draw{0,
                kInvalidHandle,
                kInvalidHandle,
                kInvalidHandle,
                kInvalidHandle,
                kInvalidHandle,
                UINT32_MAX,
                BGFX_STATE_DEFAULT,
                0,
                0,
                identity};
}

// With no context, fatal has no callback to go to and aborts by itself. The abort here makes sure
// the null pointer is never dereferenced.
Context& ctx() {
    if (!context) {
        fatal(__FILE__, __LINE__, Fatal::DebugCheck, "the renderer is not initialised");
        std::abort();
    }
    return *context;
}

// A programmer error: reported, and the call that made it does nothing.
bool check(bool ok, uint16_t line, const char* message) {
    if (!ok) fatal(__FILE__, line, Fatal::DebugCheck, message);
    return ok;
}
// A macro so that __LINE__ is that of the failing check. It yields the condition, so callers can
// test it and back out when a callback lets fatal return.
#define BGFX_CHECK(condition, message) ::bgfx::detail::check((condition), __LINE__, message)

// Grows the table to reach idx and resets the slot, so a recycled index shows nothing of its
// former owner. Growing may move the elements, so references into the table must not be kept
// across this call.
template <class T> void ensure_slot(std::vector<T>& table, uint16_t idx) {
    if (table.size() <= idx) table.resize(size_t(idx) + 1);
    table[idx] = T{};
}

// The downcast holds only for memory made by copy or makeRef, which both build a MemoryBlock. A
// block may be handed over once: a second entry in the list would free it twice. The create
// functions call this before their own checks, so memory for a refused resource is released as
// well.
void take(Context& c, const Memory* mem) {
    c.memories.push_back(static_cast<MemoryBlock*>(const_cast<Memory*>(mem)));
}

// The release function runs first, while the block that holds its arguments still exists. Blocks
// from copy were allocated as a byte array with the header at the front, so they are deleted as
// that array; those from makeRef are single objects.
void release_memories(Context& c) {
    for (MemoryBlock* block : c.memories) {
        if (block->release != nullptr) block->release(block->data, block->user);
        if (block->owned)
            delete[] reinterpret_cast<uint8_t*>(block);
        else
            delete block;
        --c.memories_outstanding;
    }
    c.memories.clear();
}

} // namespace

// Returns only when a callback is installed and itself returns, so code after a failed check must
// still be able to back out. Without a callback, or before init has stored the context, the
// message goes to stderr and the process aborts.
void fatal(const char* file, uint16_t line, Fatal::Enum code, const char* message) {
    if (context && context->callback != nullptr) {
        context->callback->fatal(file, line, code, message);
        return;
    }
    std::fprintf(stderr, "%s:%u: renderer fatal error %d: %s\n", file, unsigned(line), int(code), message);
    std::abort();
}

// Messages are dropped without a callback, including those sent before init has stored the
// context.
void trace(const char* file, uint16_t line, const char* format, ...) {
    if (!context || context->callback == nullptr) return;
    va_list args;
    va_start(args, format);
    context->callback->traceVargs(file, line, format, args);
    va_end(args);
}

} // namespace detail

using detail::Context;
using detail::ctx;
using detail::take;

namespace detail {
namespace {

// Frees what was destroyed during the frame, then releases the memory handed over during it.
void collect(Context& c) {
    // Runs after the back end has rendered, since the recorded draws name these indices. Each case
    // clears what belongs to the index before releasing it, because the next alloc may return that
    // same index. Shaders and uniforms have only a table entry to reset, while the other kinds
    // also have an object in the back end.
    for (auto [kind, idx] : c.doomed) {
        switch (kind) {
        case Context::kind::shader:
            c.shaders[idx] = {};
            c.shader_handles.release(idx);
            break;
        case Context::kind::program:
            c.backend->destroy_program(idx);
            c.programs[idx] = {};
            c.program_handles.release(idx);
            break;
        case Context::kind::texture:
            c.backend->destroy_texture(idx);
            c.texture_handles.release(idx);
            break;
        case Context::kind::uniform:
            c.uniforms[idx] = {};
            c.uniform_handles.release(idx);
            break;
        case Context::kind::vertex_buffer:
            c.backend->destroy_vertex_buffer(idx);
            c.vertex_buffer_handles.release(idx);
            break;
        case Context::kind::index_buffer:
            c.backend->destroy_index_buffer(idx);
            c.index_buffer_handles.release(idx);
            break;
        }
    }
    c.doomed.clear();
    release_memories(c);
}

// Only marks the handle and queues it; collect does the freeing at the end of the frame. Until
// then the index cannot be reused, so draws already recorded keep their meaning. The pending test
// catches a second destroy within the same frame.
void doom(HandlePool Context::*pool_member, Context::kind kind, uint16_t idx) {
    // Destroying after shut-down (owners released at exit) has nothing left to do.
    if (!context) return;
    HandlePool& pool = (*context).*pool_member;
    if (!BGFX_CHECK(pool.live(idx) && !pool.pending(idx), "destroying a handle that is not live")) return;
    pool.mark_destroyed(idx);
    context->doomed.emplace_back(kind, idx);
}

bool usable(const HandlePool& pool, uint16_t idx, const char* message) {
    return BGFX_CHECK(pool.live(idx), message);
}

// A valid environment setting overrides the type passed to init. The comparison is exact and
// case-sensitive; an unset or empty variable leaves the type as it was, and any other value does
// so after a warning.
RendererType::Enum requested_renderer(RendererType::Enum type) {
    char const* env = std::getenv("TAVRENK_RENDERER");
    if (env == nullptr || *env == '\0') return type;
    std::string_view const name = env;
    if (name == "noop") return RendererType::Noop;
    if (name == "opengl") return RendererType::OpenGL;
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER,
                "TAVRENK_RENDERER=%s is neither noop nor opengl; choosing automatically", env);
    return type;
}

} // namespace
} // namespace detail

VertexLayout& VertexLayout::begin(RendererType::Enum) {
    *this = VertexLayout{};
    return *this;
}

// Each component takes the space of a float whatever type is passed, and attributes are packed in
// the order they are added. After begin, adding 3 components and then 2 gives offsets 0 and 12 and
// a stride of 20 bytes.
VertexLayout& VertexLayout::add(Attrib::Enum attrib, uint8_t num, AttribType::Enum, bool, bool) {
    m_num[attrib] = num;
    m_offset[attrib] = m_stride;
    m_stride = uint16_t(m_stride + num * sizeof(float));
    return *this;
}

void VertexLayout::end() {}

void setPlatformData(const PlatformData& data) {
    detail::platform_data = data;
}

// Fails without side effects on a running renderer. The new context is built in a local pointer
// and becomes the global one only once it has a back end, so a failed start leaves none behind.
bool init(const Init& init) {
    if (detail::context) return false;
    auto c = std::make_unique<Context>();
    c->callback = init.callback;
    c->resolution = init.resolution;
    c->debug = init.debug ? BGFX_DEBUG_TEXT : 0;
    c->pending = detail::fresh_draw();

    // A window handle in init takes precedence over the one from setPlatformData. The choice is
    // for the whole structure; the two are not merged.
    PlatformData const& pd = init.platformData.nwh != nullptr ? init.platformData : detail::platform_data;
    RendererType::Enum const wanted = detail::requested_renderer(init.type);
    if (wanted != RendererType::Noop) {
        c->backend = detail::make_opengl_backend(pd.nwh, c->resolution);
        if (!c->backend) {
            // An explicit request for OpenGL must not silently end in a renderer that draws
            // nothing, so it fails. With any other type the Noop back end takes over below.
            if (wanted == RendererType::OpenGL) {
                SDL_LogError(SDL_LOG_CATEGORY_RENDER, "No OpenGL 3.3 context could be made: %s",
                             SDL_GetError());
                return false;
            }
            SDL_LogWarn(
                SDL_LOG_CATEGORY_RENDER,
                "No OpenGL 3.3 context could be made (%s); using the Noop renderer, which draws nothing",
                SDL_GetError());
        }
    }
    if (!c->backend) c->backend = detail::make_noop_backend();
    c->caps.rendererType = c->backend->type();
    detail::context = std::move(c);
    // Must follow the move above, since trace finds its callback through the global context.
    detail::trace(__FILE__, __LINE__, "Renderer started");
    return true;
}

void shutdown() {
    if (!detail::context) return;
    Context& c = *detail::context;
    // Everything goes, destroyed or not; the back end gives up its GPU objects with its context.
    c.backend.reset();
    // Dropped rather than passed to collect, which would call the back end that has just been
    // destroyed.
    c.doomed.clear();
    // Memory handed over since the last frame still gets its release functions called, so callers
    // of makeRef get their data back.
    detail::release_memories(c);
    detail::context.reset();
}

void reset(uint32_t width, uint32_t height, uint32_t flags, TextureFormat::Enum format) {
    Context& c = ctx();
    c.resolution.width = width;
    c.resolution.height = height;
    c.resolution.reset = flags;
    // TextureFormat::Count serves as "no change" and keeps the current format.
    if (format != TextureFormat::Count) c.resolution.format = format;
    c.backend->reset(width, height, flags);
}

// The order matters: the back end reads the draws, their uniform values and the tables, so
// clearing and collecting come after render. View rectangles, clears, transforms and uniform
// values carry over to the next frame; draws, touched flags and unsubmitted draw state do not.
// Returns the number of the frame just rendered.
uint32_t frame(bool) {
    Context& c = ctx();
    c.backend->render(c, c.frame, c.frame_number);
    c.frame.draws.clear();
    c.frame.uniform_values.clear();
    // The stored snapshots are gone, so the next submit has to write the uniform values out again
    // even if none was set in between.
    c.uniforms_changed = true;
    c.pending = detail::fresh_draw();
    for (auto& view : c.views)
        view.touched = false;
    detail::collect(c);
    return c.frame_number++;
}

// Does no work, as frame calls the back end's render directly.
RenderFrame::Enum renderFrame(int32_t) {
    return RenderFrame::NoContext;
}

void setDebug(uint32_t debug) {
    ctx().debug = debug;
}

RendererType::Enum getRendererType() {
    return ctx().caps.rendererType;
}

// The pointer leads into the context and is valid only until shutdown.
const Caps* getCaps() {
    return &ctx().caps;
}

// View settings stay in force from frame to frame until set again. Setting them does not make the
// view used; that takes a touch or a draw.
void setViewRect(ViewId id, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    Context& c = ctx();
    if (!BGFX_CHECK(id < detail::max_views, "view number out of range")) return;
    auto& view = c.views[id];
    view.x = x;
    view.y = y;
    view.width = width;
    view.height = height;
}

void setViewClear(ViewId id, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil) {
    Context& c = ctx();
    if (!BGFX_CHECK(id < detail::max_views, "view number out of range")) return;
    auto& view = c.views[id];
    view.clear_flags = flags;
    view.clear_rgba = rgba;
    view.clear_depth = depth;
    view.clear_stencil = stencil;
}

void setViewMode(ViewId id, ViewMode::Enum mode) {
    Context& c = ctx();
    if (BGFX_CHECK(id < detail::max_views, "view number out of range")) c.views[id].mode = mode;
}

// Both matrices are replaced on every call: a null pointer gives the identity rather than keeping
// the earlier matrix.
void setViewTransform(ViewId id, const void* view, const void* proj) {
    Context& c = ctx();
    if (!BGFX_CHECK(id < detail::max_views, "view number out of range")) return;
    auto& v = c.views[id];
    v.view = detail::identity;
    v.proj = detail::identity;
    if (view != nullptr) std::memcpy(v.view.data(), view, sizeof(v.view));
    if (proj != nullptr) std::memcpy(v.proj.data(), proj, sizeof(v.proj));
}

// Makes a view count as used for this frame even when no draw goes to it. The flag is lowered
// again by frame.
void touch(ViewId id) {
    Context& c = ctx();
    if (BGFX_CHECK(id < detail::max_views, "view number out of range")) c.views[id].touched = true;
}

// The bytes are copied, so the caller may drop its data on return. The block is freed at the end
// of the frame in which it is handed to a create function; until then it counts as outstanding.
const Memory* copy(const void* data, uint32_t size) {
    Context& c = ctx();
    // Header and bytes in one block.
    auto* raw = new uint8_t[sizeof(detail::MemoryBlock) + size];
    auto* block = new (raw) detail::MemoryBlock{};
    block->data = raw + sizeof(detail::MemoryBlock);
    block->size = size;
    block->owned = true;
    // The size test allows a null data pointer for an empty block.
    if (size != 0) std::memcpy(block->data, data, size);
    ++c.memories_outstanding;
    return block;
}

// Nothing is copied, so the data must stay valid until releaseFn is called, which happens when the
// frame that took the block ends, or at shutdown. With a null releaseFn the caller is not told.
const Memory* makeRef(const void* data, uint32_t size, ReleaseFn releaseFn, void* userData) {
    Context& c = ctx();
    auto* block = new detail::MemoryBlock{};
    block->data = static_cast<uint8_t*>(const_cast<void*>(data));
    block->size = size;
    block->release = releaseFn;
    block->user = userData;
    ++c.memories_outstanding;
    return block;
}

ShaderHandle createShader(const Memory* mem) {
    Context& c = ctx();
    take(c, mem);
    // An empty source is refused here, but the block has been taken and is still released with the
    // others.
    if (mem->size == 0) return {kInvalidHandle};
    uint16_t const idx = c.shader_handles.alloc();
    if (idx == kInvalidHandle) return {idx};
    detail::ensure_slot(c.shaders, idx);
    // Copies the text by length, so it needs no terminator and outlives the memory block. The back
    // end first sees it in createProgram.
    c.shaders[idx].source.assign(reinterpret_cast<const char*>(mem->data), mem->size);
    return {idx};
}

void setName(ShaderHandle handle, const char* name, int32_t len) {
    Context& c = ctx();
    if (!detail::usable(c.shader_handles, handle.idx, "naming a shader that is not live")) return;
    // The name's own length caps len: "abc" with len 10 gives 3 characters. A negative len gives
    // an empty name.
    size_t const n = len < 0 ? 0 : std::min<size_t>(size_t(len), std::strlen(name));
    c.shaders[handle.idx].name.assign(name, n);
}

// Program names are copied from the vertex shader here, so setName has to come before this call to
// have an effect. When destroyShaders is set, live shaders are destroyed whether or not the
// program could be made.
ProgramHandle createProgram(ShaderHandle vsh, ShaderHandle fsh, bool destroyShaders) {
    Context& c = ctx();
    ProgramHandle result{kInvalidHandle};
    bool const shaders_live = c.shader_handles.live(vsh.idx) && c.shader_handles.live(fsh.idx);
    if (shaders_live) {
        uint16_t const idx = c.program_handles.alloc();
        if (idx != kInvalidHandle) {
            detail::ensure_slot(c.programs, idx);
            if (c.backend->create_program(idx, c.shaders[vsh.idx], c.shaders[fsh.idx])) {
                std::string const& name = c.shaders[vsh.idx].name;
                // Without a dot rfind returns npos, and min then keeps the whole name. "quad.vert"
                // becomes "quad", and "a.b.vert" becomes "a.b".
                c.programs[idx].name = name.substr(0, std::min(name.size(), name.rfind('.')));
                result.idx = idx;
            } else {
                // Can be released at once instead of through doom, because no caller has seen this
                // index and no draw can refer to it.
                c.program_handles.release(idx);
            }
        }
    }
    if (destroyShaders) {
        if (c.shader_handles.live(vsh.idx)) destroy(vsh);
        if (c.shader_handles.live(fsh.idx)) destroy(fsh);
    }
    return result;
}

// Accepts only a single RGBA8 layer without mips. A null mem creates the texture without initial
// texels, and a block larger than needed is accepted.
TextureHandle createTexture2D(uint16_t width, uint16_t height, bool hasMips, uint16_t numLayers,
                              TextureFormat::Enum format, uint64_t flags, const Memory* mem) {
    Context& c = ctx();
    if (mem != nullptr) take(c, mem);
    uint32_t const bytes = uint32_t(width) * height * 4;
    if (width == 0 || height == 0 || hasMips || numLayers > 1 || format != TextureFormat::RGBA8 ||
        (mem != nullptr && mem->size < bytes)) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "Texture of %ux%u refused", unsigned(width), unsigned(height));
        return {kInvalidHandle};
    }
    uint16_t const idx = c.texture_handles.alloc();
    if (idx == kInvalidHandle) return {idx};
    detail::ensure_slot(c.textures, idx);
    c.textures[idx] = {width, height, flags};
    c.backend->create_texture(idx, c.textures[idx], mem != nullptr ? mem->data : nullptr);
    return {idx};
}

UniformHandle createUniform(const char* name, UniformType::Enum type, uint16_t num) {
    Context& c = ctx();
    if (!BGFX_CHECK(num == 1, "uniform arrays are not supported")) return {kInvalidHandle};
    uint16_t const idx = c.uniform_handles.alloc();
    if (idx == kInvalidHandle) return {idx};
    detail::ensure_slot(c.uniforms, idx);
    // The serial differs for every uniform of this context, even when two of them use the same
    // index one after the other.
    c.uniforms[idx].serial = ++c.uniform_serial;
    c.uniforms[idx].name = name;
    c.uniforms[idx].type = type;
    c.uniforms_changed = true;
    return {idx};
}

VertexBufferHandle createVertexBuffer(const Memory* mem, const VertexLayout& layout) {
    Context& c = ctx();
    take(c, mem);
    // A layout must have a position and a nonzero stride, which also keeps the division below from
    // dividing by zero.
    if (layout.getStride() == 0 || !layout.has(Attrib::Position)) return {kInvalidHandle};
    uint16_t const idx = c.vertex_buffer_handles.alloc();
    if (idx == kInvalidHandle) return {idx};
    detail::ensure_slot(c.vertex_buffers, idx);
    // Only whole vertices count: with a stride of 20, a block of 64 bytes holds 3.
    c.vertex_buffers[idx].vertices = mem->size / layout.getStride();
    c.backend->create_vertex_buffer(idx, *mem, layout);
    return {idx};
}

IndexBufferHandle createIndexBuffer(const Memory* mem) {
    Context& c = ctx();
    take(c, mem);
    uint16_t const idx = c.index_buffer_handles.alloc();
    if (idx == kInvalidHandle) return {idx};
    detail::ensure_slot(c.index_buffers, idx);
    // Indices are 16 bits wide, so 12 bytes give 6 of them.
    c.index_buffers[idx].indices = mem->size / sizeof(uint16_t);
    c.backend->create_index_buffer(idx, *mem);
    return {idx};
}

void destroy(ShaderHandle handle) {
    detail::doom(&Context::shader_handles, Context::kind::shader, handle.idx);
}

void destroy(ProgramHandle handle) {
    detail::doom(&Context::program_handles, Context::kind::program, handle.idx);
}

void destroy(TextureHandle handle) {
    detail::doom(&Context::texture_handles, Context::kind::texture, handle.idx);
}

void destroy(UniformHandle handle) {
    detail::doom(&Context::uniform_handles, Context::kind::uniform, handle.idx);
}

void destroy(VertexBufferHandle handle) {
    detail::doom(&Context::vertex_buffer_handles, Context::kind::vertex_buffer, handle.idx);
}

void destroy(IndexBufferHandle handle) {
    detail::doom(&Context::index_buffer_handles, Context::kind::index_buffer, handle.idx);
}

uint32_t setTransform(const void* mtx, uint16_t num) {
    Context& c = ctx();
    // The matrix is copied into the pending draw at once and applies to the next submit only. A
    // refused call leaves the earlier matrix in place.
    if (BGFX_CHECK(num == 1, "only one model matrix per draw is supported"))
        std::memcpy(c.pending.transform.data(), mtx, sizeof(c.pending.transform));
    return 0;
}

void setVertexBuffer(uint8_t stream, VertexBufferHandle handle) {
    Context& c = ctx();
    if (BGFX_CHECK(stream == 0, "only vertex stream 0 is supported") &&
        detail::usable(c.vertex_buffer_handles, handle.idx, "using a vertex buffer that is not live"))
        c.pending.vertex_buffer = handle.idx;
}

void setIndexBuffer(IndexBufferHandle handle) {
    Context& c = ctx();
    if (detail::usable(c.index_buffer_handles, handle.idx, "using an index buffer that is not live"))
        c.pending.index_buffer = handle.idx;
}

void setTexture(uint8_t stage, UniformHandle sampler, TextureHandle handle, uint32_t flags) {
    Context& c = ctx();
    // All three checks must pass before anything is stored, so a refused call leaves the previous
    // sampler, texture and flags together.
    if (BGFX_CHECK(stage == 0, "only texture stage 0 is supported") &&
        detail::usable(c.uniform_handles, sampler.idx, "using a sampler uniform that is not live") &&
        detail::usable(c.texture_handles, handle.idx, "using a texture that is not live")) {
        c.pending.sampler = sampler.idx;
        c.pending.texture = handle.idx;
        c.pending.sampler_flags = flags;
    }
}

// Replaces the whole state rather than adding to it, and the second argument is ignored.
void setState(uint64_t state, uint32_t) {
    ctx().pending.state = state;
}

void setUniform(UniformHandle handle, const void* value, uint16_t num) {
    Context& c = ctx();
    // Liveness is tested first because the type test indexes the table with the handle. Samplers
    // are refused, since they get their texture through setTexture.
    if (!detail::usable(c.uniform_handles, handle.idx, "setting a uniform that is not live") ||
        !BGFX_CHECK(c.uniforms[handle.idx].type == UniformType::Vec4 && num == 1,
                    "only single vec4 uniforms take values"))
        return;
    auto& uniform = c.uniforms[handle.idx];
    std::memcpy(uniform.value.data(), value, sizeof(uniform.value));
    uniform.has_value = true;
    // Makes the next submit take a new snapshot, while draws already recorded keep the values they
    // were submitted with.
    c.uniforms_changed = true;
}

void submit(ViewId id, ProgramHandle program) {
    Context& c = ctx();
    if (BGFX_CHECK(id < detail::max_views, "view number out of range") &&
        detail::usable(c.program_handles, program.idx, "submitting a program that is not live")) {
        c.pending.view = id;
        c.pending.program = program.idx;
        auto& values = c.frame.uniform_values;
        // Consecutive draws share one snapshot of the uniform values while none has changed. With
        // two values set, draws A and B both get the range 0 to 2; after a setUniform, draw C
        // appends a full new set and gets 2 to 4. The test for an empty list protects the back()
        // calls below, which need an earlier draw.
        if (c.uniforms_changed || c.frame.draws.empty()) {
            c.pending.uniform_begin = uint32_t(values.size());
            // Copies every live uniform that has a value, in index order, whether or not the
            // program uses it.
            for (uint16_t idx = 0; idx < c.uniforms.size(); ++idx)
                if (c.uniform_handles.live(idx) && c.uniforms[idx].has_value)
                    values.push_back({idx, c.uniforms[idx].value});
            c.pending.uniform_end = uint32_t(values.size());
            c.uniforms_changed = false;
        } else {
            c.pending.uniform_begin = c.frame.draws.back().uniform_begin;
            c.pending.uniform_end = c.frame.draws.back().uniform_end;
        }
        c.frame.draws.push_back(c.pending);
    }
    // Happens for refused draws too, so their buffers and state do not leak into the next one.
    // Each draw must therefore set everything it needs again, apart from uniform values.
    c.pending = detail::fresh_draw();
}

namespace standin {

const RecordedFrame& lastFrame() {
    // Gives the returned reference something to point at when there is no context or the back end
    // keeps no recording.
    static RecordedFrame const empty;
    auto const* recorded = detail::context ? detail::context->backend->recorded() : nullptr;
    return recorded != nullptr ? *recorded : empty;
}

LiveHandles liveHandles() {
    // Without a context all counts are zero.
    if (!detail::context) return {};
    Context const& c = *detail::context;
    return {c.shader_handles.count(),  c.program_handles.count(),       c.texture_handles.count(),
            c.uniform_handles.count(), c.vertex_buffer_handles.count(), c.index_buffer_handles.count(),
            c.memories_outstanding};
}

const TextureData* textureData(TextureHandle handle) {
    // The liveness test comes first, so the back end is asked only about indices that are in use.
    if (!detail::context || !detail::context->texture_handles.live(handle.idx)) return nullptr;
    return detail::context->backend->texture_data(handle.idx);
}

void abandon() {
    // release gives up ownership without running the destructor and leaves the global pointer
    // null, which is why shutdown and the destroy calls then return early.
    if (detail::context) detail::abandoned = detail::context.release();
}

} // namespace standin

} // namespace bgfx
