// The back end that draws with OpenGL 3.3 core on the SDL window's context.
#include "context.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace bgfx {

namespace detail {

namespace {

// Vertex attribute locations the shaders declare.
constexpr GLuint position_location = 0;
constexpr GLuint texcoord0_location = 1;

// The attributes influence both the choice of the window's pixel format and the context, so they
// are set before the window is made (windowFlags) and again before the context is made
// (make_opengl_backend).
void set_context_attributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Expects the factor in the source position of the state bits; apply_state moves the destination
// factor there first, so one switch serves both. A factor not listed here becomes GL_ZERO.
GLenum blend_factor(uint64_t factor) {
    switch (factor) {
    case BGFX_STATE_BLEND_ONE:
        return GL_ONE;
    case BGFX_STATE_BLEND_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case BGFX_STATE_BLEND_INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ZERO;
    }
}

// Returns a shader the caller must delete, or 0 after logging the driver's message. The length is
// passed explicitly, so GL does not look for a terminating zero in the source.
GLuint compile(GLenum stage, const Shader& shader) {
    GLuint const id = glCreateShader(stage);
    auto const* text = static_cast<const GLchar*>(shader.source.data());
    auto const length = GLint(shader.source.size());
    glShaderSource(id, 1, &text, &length);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[2048] = {};
        glGetShaderInfoLog(id, sizeof(log), nullptr, log);
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "Shader %s does not compile: %s", shader.name.c_str(), log);
        glDeleteShader(id);
        return 0;
    }
    return id;
}

// Uniform values belong to the GL program and survive switching to another one. This keeps a copy
// of what was last loaded, so submit can leave out uploads that would change nothing.
struct GLProgram {
    GLuint id = 0;
    GLint model = -1, view = -1, proj = -1;
    Matrix model_value{};
    bool model_set = false;
    // The starting value matches no stamp made by render, since a 32-bit frame number shifted by
    // 16 leaves the top bits clear. The first draw therefore loads the matrices.
    uint64_t view_stamp = UINT64_MAX; // frame and view whose matrices are loaded
    struct Slot {
        uint32_t serial = 0; // of the uniform the location belongs to
        GLint location = -1;
        bool loaded = false;
        Vec4 value{};
    };
    std::vector<Slot> uniforms; // by uniform handle
};

struct GLTexture {
    GLuint id = 0;
    // Wrapping and filtering are stored in the GL texture itself, so a draw with its own sampler
    // flags changes them for later draws too. This records what is set now, not what the texture
    // was created with.
    uint64_t applied_flags = 0;
};

struct GLVertexBuffer {
    GLuint vao = 0, vbo = 0;
    // Compared by serial rather than by GL name, because GL may give the name of a deleted buffer
    // to a new one.
    uint64_t index_serial = 0; // index buffer bound in the vertex array; 0 for none
};

struct GLIndexBuffer {
    GLuint ibo = 0;
    uint64_t serial = 0;
};

// Leaves the texture bound, so callers have to bring current_texture_ up to date afterwards.
void apply_sampler(GLuint texture, uint64_t flags) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    flags & BGFX_SAMPLER_U_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    flags & BGFX_SAMPLER_V_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    flags & BGFX_SAMPLER_MIN_POINT ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    flags & BGFX_SAMPLER_MAG_POINT ? GL_NEAREST : GL_LINEAR);
}

// Grows the table to reach idx and fills the gap with default entries. The reference is valid
// until the table next grows. The index is widened before adding one, so 65535 does not wrap to 0.
template <class T> T& slot(std::vector<T>& table, uint16_t idx) {
    if (table.size() <= idx) table.resize(size_t(idx) + 1);
    return table[idx];
}

class OpenGLBackend : public Backend {
public:
    // Needs the context to be current already, since both the swap interval and the texture unit
    // are set on it. The unit chosen here is the one later texture binds rely on.
    OpenGLBackend(SDL_Window* window, SDL_GLContext gl, const Resolution& resolution)
        : window_(window), window_id_(SDL_GetWindowID(window)), gl_(gl) {
        reset(resolution.width, resolution.height, resolution.reset);
        glActiveTexture(GL_TEXTURE0);
    }

    ~OpenGLBackend() override {
        // After SDL has shut down, the context went with it and no GL call may be made.
        if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetWindowFromID(window_id_) != window_ ||
            SDL_GL_MakeCurrent(window_, gl_) != 0)
            return;
        // GL objects go before the context that holds them. Table entries without an object hold
        // name 0, which the delete calls ignore.
        for (auto& p : programs_)
            if (p.id != 0) glDeleteProgram(p.id);
        for (auto& t : textures_)
            glDeleteTextures(1, &t.id);
        for (auto& v : vertex_buffers_) {
            glDeleteVertexArrays(1, &v.vao);
            glDeleteBuffers(1, &v.vbo);
        }
        for (auto& i : index_buffers_)
            glDeleteBuffers(1, &i.ibo);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(gl_);
    }

    RendererType::Enum type() const override { return RendererType::OpenGL; }

    // The stored size replaces a zero view width or height and is the base for flipping view
    // rectangles, so it has to match the window's drawable area.
    void reset(uint32_t width, uint32_t height, uint32_t flags) override {
        width_ = width;
        height_ = height;
        SDL_GL_SetSwapInterval(flags & BGFX_RESET_VSYNC ? 1 : 0);
    }

    bool create_program(uint16_t idx, const Shader& vertex, const Shader& fragment) override {
        GLuint const vs = compile(GL_VERTEX_SHADER, vertex);
        // The fragment shader is tried only after the vertex shader compiled. Deleting shader 0
        // does nothing, so the branch below serves a failure of either stage.
        GLuint const fs = vs != 0 ? compile(GL_FRAGMENT_SHADER, fragment) : 0;
        if (fs == 0) {
            glDeleteShader(vs);
            return false;
        }
        GLuint const id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // A shader attached to a program is only marked by this call and goes away with the
        // program, so nobody has to keep its id.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = GL_FALSE;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok == GL_FALSE) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof(log), nullptr, log);
            SDL_LogError(SDL_LOG_CATEGORY_RENDER, "Program of %s and %s does not link: %s",
                         vertex.name.c_str(), fragment.name.c_str(), log);
            glDeleteProgram(id);
            return false;
        }
        // The table is touched only after a successful link. Clearing the entry drops cached
        // matrices and uniform locations that belonged to an earlier program at this index.
        GLProgram& p = slot(programs_, idx);
        p = {};
        p.id = id;
        // A uniform the linked program does not use gets location -1, and GL ignores uploads to
        // that location.
        p.model = glGetUniformLocation(id, "u_model");
        p.view = glGetUniformLocation(id, "u_view");
        p.proj = glGetUniformLocation(id, "u_proj");
        return true;
    }

    void destroy_program(uint16_t idx) override {
        // A linked program has a nonzero id, so after this reset the next one submitted goes
        // through glUseProgram.
        if (current_program_ == programs_[idx].id) current_program_ = 0;
        glDeleteProgram(programs_[idx].id);
        programs_[idx] = {};
    }

    void create_texture(uint16_t idx, const Texture& texture, const uint8_t* texels) override {
        GLTexture& t = slot(textures_, idx);
        glGenTextures(1, &t.id);
        // This also binds the new texture, which the upload below depends on.
        apply_sampler(t.id, texture.flags);
        t.applied_flags = texture.flags;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 of the data lands at texture coordinate 0, which the game's quads put at the top.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        current_texture_ = t.id;
    }

    void destroy_texture(uint16_t idx) override {
        // Deleting the bound texture puts the binding back to 0, and GL may reuse the name. The
        // tracker has to follow, or submit could skip a bind that is needed.
        if (current_texture_ == textures_[idx].id) current_texture_ = 0;
        glDeleteTextures(1, &textures_[idx].id);
        textures_[idx] = {};
    }

    void create_vertex_buffer(uint16_t idx, const Memory& mem, const VertexLayout& layout) override {
        GLVertexBuffer& v = slot(vertex_buffers_, idx);
        glGenVertexArrays(1, &v.vao);
        // The vertex array has to be bound before the attributes are described, because it records
        // them. Submit then needs to bind only the array, not the vertex buffer or its layout.
        glBindVertexArray(v.vao);
        current_vao_ = v.vao;
        glGenBuffers(1, &v.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, v.vbo);
        glBufferData(GL_ARRAY_BUFFER, mem.size, mem.data, GL_STATIC_DRAW);
        auto attribute = [&](Attrib::Enum attrib, GLuint location) {
            if (!layout.has(attrib)) return;
            glEnableVertexAttribArray(location);
            // GL takes the source buffer from the GL_ARRAY_BUFFER binding at this moment, so the
            // buffer is bound earlier. With a buffer bound, the last argument is a byte offset
            // despite its pointer type.
            glVertexAttribPointer(location, layout.num(attrib), GL_FLOAT, GL_FALSE, layout.getStride(),
                                  reinterpret_cast<const void*>(uintptr_t(layout.offset(attrib))));
        };
        attribute(Attrib::Position, position_location);
        attribute(Attrib::TexCoord0, texcoord0_location);
        // A new vertex array has no element buffer attached. Serials start at 1, so the first
        // indexed draw binds one.
        v.index_serial = 0;
    }

    void destroy_vertex_buffer(uint16_t idx) override {
        GLVertexBuffer& v = vertex_buffers_[idx];
        // As with textures, deleting the bound array resets the binding to 0.
        if (current_vao_ == v.vao) current_vao_ = 0;
        glDeleteVertexArrays(1, &v.vao);
        glDeleteBuffers(1, &v.vbo);
        v = {};
    }

    void create_index_buffer(uint16_t idx, const Memory& mem) override {
        GLIndexBuffer& i = slot(index_buffers_, idx);
        glGenBuffers(1, &i.ibo);
        // Each index buffer gets a fresh number, even when its handle or GL name was used before.
        // That is what makes a vertex array notice a replaced buffer.
        i.serial = ++index_serial_;
        // Element buffers bind to the vertex array; keep the one in use untouched.
        glBindVertexArray(0);
        current_vao_ = 0;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, i.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mem.size, mem.data, GL_STATIC_DRAW);
    }

    void destroy_index_buffer(uint16_t idx) override {
        // Vertex arrays that remember this serial need no update: a successor carries another
        // serial, so submit binds it anew.
        glDeleteBuffers(1, &index_buffers_[idx].ibo);
        index_buffers_[idx] = {};
    }

    void render(Context& c, const FrameData& frame, uint32_t number) override {
        // Each view is set up and cleared before its own draws, and the draw list is scanned once
        // per view, which keeps submission order within the view. Touched views without draws are
        // still cleared.
        for (ViewId id : c.used_views()) {
            View const& view = c.views[id];
            GLint const w = view.width != 0 ? view.width : GLint(width_);
            GLint const h = view.height != 0 ? view.height : GLint(height_);
            // View rectangles count from the top; the window's pixels from the bottom.
            GLint const y = GLint(height_) - view.y - h;
            // In a window 720 pixels high, a view at y 20 with height 100 gets y = 720 - 20 - 100
            // = 600.
            glViewport(view.x, y, w, h);
            if (view.clear_flags != BGFX_CLEAR_NONE) clear(view, y, w, h);
            // One number for frame and view, with the view in the low 16 bits: frame 3, view 2
            // gives 196610. A new frame or view changes the stamp, so each program reloads its
            // view matrices then.
            uint64_t const stamp = uint64_t(number) << 16 | id;
            for (Draw const& draw : frame.draws)
                if (draw.view == id && draw.vertex_buffer != kInvalidHandle)
                    submit(c, frame, draw, view, stamp);
        }
        SDL_GL_SwapWindow(window_);
    }

private:
    void clear(const View& view, GLint y, GLint w, GLint h) {
        // glClear ignores the viewport; the scissor rectangle is what confines it to the view.
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, y, w, h);
        // Write masks apply to clears as well, and apply_state leaves alpha closed and may close
        // depth. They are opened here, and state_known_ is dropped so that the next draw sets its
        // own masks again.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        state_known_ = false;
        GLbitfield mask = 0;
        if (view.clear_flags & BGFX_CLEAR_COLOR) {
            uint32_t const rgba = view.clear_rgba;
            // Red is in the highest byte and alpha in the lowest: 0x336699ff becomes 0.2, 0.4,
            // 0.6, 1.
            glClearColor(float(rgba >> 24) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f,
                         float((rgba >> 8) & 0xff) / 255.0f, float(rgba & 0xff) / 255.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (view.clear_flags & BGFX_CLEAR_DEPTH) {
            glClearDepth(view.clear_depth);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(mask);
        glDisable(GL_SCISSOR_TEST);
    }

    // Brings GL in line with a draw's state bits and does nothing when the same bits are already
    // in force. Code that changes these GL settings elsewhere must clear state_known_, as clear
    // does.
    void apply_state(uint64_t state) {
        if (state_known_ && state == state_) return;
        bool const rgb = (state & BGFX_STATE_WRITE_RGB) != 0;
        // Draws leave the alpha channel of the window as it is; clear is what writes it.
        glColorMask(rgb, rgb, rgb, GL_FALSE);
        bool const test = (state & BGFX_STATE_DEPTH_TEST_MASK) != 0;
        bool const write_z = (state & BGFX_STATE_WRITE_Z) != 0;
        // Depth is written only with the test enabled; ALWAYS stands in for no test.
        if (test || write_z) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(test ? GL_LESS : GL_ALWAYS);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(write_z);
        uint64_t const blend = state & BGFX_STATE_BLEND_MASK;
        if (blend != 0) {
            glEnable(GL_BLEND);
            // The source factor takes the four bits at the blend shift and the destination factor
            // the next four. Shifting right by 4 puts the latter where blend_factor expects it.
            glBlendFunc(blend_factor(blend & (UINT64_C(0xf) << BGFX_STATE_BLEND_SHIFT)),
                        blend_factor((blend >> 4) & (UINT64_C(0xf) << BGFX_STATE_BLEND_SHIFT)));
            glBlendEquation((state & BGFX_STATE_BLEND_EQUATION_MASK) == BGFX_STATE_BLEND_EQUATION_REVSUB
                                ? GL_FUNC_REVERSE_SUBTRACT
                                : GL_FUNC_ADD);
        } else {
            glDisable(GL_BLEND);
        }
        state_ = state;
        state_known_ = true;
    }

    // Issues one draw and sends GL only what differs from the tracked state. The program is made
    // current before any uniform, because glUniform calls write to the current program, and the
    // vertex array is bound before the element buffer it will remember.
    void submit(const Context& c, const FrameData& frame, const Draw& draw, const View& view,
                uint64_t stamp) {
        GLProgram& p = programs_[draw.program];
        if (current_program_ != p.id) {
            glUseProgram(p.id);
            current_program_ = p.id;
        }
        if (!p.model_set || p.model_value != draw.transform) {
            glUniformMatrix4fv(p.model, 1, GL_FALSE, draw.transform.data());
            p.model_value = draw.transform;
            p.model_set = true;
        }
        if (p.view_stamp != stamp) {
            glUniformMatrix4fv(p.view, 1, GL_FALSE, view.view.data());
            glUniformMatrix4fv(p.proj, 1, GL_FALSE, view.proj.data());
            p.view_stamp = stamp;
        }
        for (uint32_t i = draw.uniform_begin; i < draw.uniform_end; ++i)
            load_uniform(c, p, frame.uniform_values[i]);

        // Samplers keep their default unit 0, the only texture stage.
        if (draw.texture != kInvalidHandle) {
            GLTexture& t = textures_[draw.texture];
            // UINT32_MAX stands for the flags the texture was created with. If one draw overrides
            // them and the next does not, the second sees differing applied_flags and restores the
            // texture's own.
            uint64_t const flags =
                draw.sampler_flags == UINT32_MAX ? c.textures[draw.texture].flags : draw.sampler_flags;
            if (t.applied_flags != flags) {
                apply_sampler(t.id, flags);
                t.applied_flags = flags;
                current_texture_ = t.id;
            }
            if (current_texture_ != t.id) {
                glBindTexture(GL_TEXTURE_2D, t.id);
                current_texture_ = t.id;
            }
        }

        GLVertexBuffer& v = vertex_buffers_[draw.vertex_buffer];
        if (current_vao_ != v.vao) {
            glBindVertexArray(v.vao);
            current_vao_ = v.vao;
        }
        apply_state(draw.state);
        if (draw.index_buffer != kInvalidHandle) {
            GLIndexBuffer const& i = index_buffers_[draw.index_buffer];
            // The element buffer binding is part of the vertex array, so a vertex buffer drawn
            // repeatedly with the same indices needs this bind once.
            if (v.index_serial != i.serial) {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, i.ibo);
                v.index_serial = i.serial;
            }
            // The null pointer is offset 0 in the bound element buffer, whose entries are read as
            // 16-bit indices.
            glDrawElements(GL_TRIANGLES, GLsizei(c.index_buffers[draw.index_buffer].indices),
                           GL_UNSIGNED_SHORT, nullptr);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(c.vertex_buffers[draw.vertex_buffer].vertices));
        }
    }

    static void load_uniform(const Context& c, GLProgram& p, const UniformValue& value) {
        Uniform const& uniform = c.uniforms[value.uniform];
        GLProgram::Slot& s = slot(p.uniforms, value.uniform);
        // A handle can be reused for another uniform. The serial reveals that, and both the cached
        // location and value are dropped, since they belonged to the previous name.
        if (s.serial != uniform.serial) {
            s = {};
            s.serial = uniform.serial;
            s.location = glGetUniformLocation(p.id, uniform.name.c_str());
        }
        // A missing uniform keeps location -1 in its slot, so the name is not looked up again for
        // each draw.
        if (s.location < 0 || (s.loaded && s.value == value.value)) return;
        glUniform4fv(s.location, 1, value.value.data());
        s.value = value.value;
        s.loaded = true;
    }

    SDL_Window* window_;
    // Lets the destructor ask SDL whether the window still exists without using a pointer that may
    // be stale.
    uint32_t window_id_;
    SDL_GLContext gl_;
    uint32_t width_ = 0, height_ = 0;

    std::vector<GLProgram> programs_;
    std::vector<GLTexture> textures_;
    std::vector<GLVertexBuffer> vertex_buffers_;
    std::vector<GLIndexBuffer> index_buffers_;
    uint64_t index_serial_ = 0;

    // GL names bound at present, with 0 for none. Any bind made outside submit must update these,
    // or submit will skip a bind it needs.
    GLuint current_program_ = 0, current_texture_ = 0, current_vao_ = 0;
    uint64_t state_ = 0;
    bool state_known_ = false;
};

} // namespace

// Returns null on failure, with the reason available from SDL_GetError. On success the backend
// takes over the GL context, but the window stays with the caller.
std::unique_ptr<Backend> make_opengl_backend(void* sdl_window, const Resolution& resolution) {
    auto* window = static_cast<SDL_Window*>(sdl_window);
    if (window == nullptr) {
        SDL_SetError("no window to draw into");
        return nullptr;
    }
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
        SDL_SetError("the window was not made for OpenGL");
        return nullptr;
    }
    set_context_attributes();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) return nullptr;
    // The epoxy queries ask the current context, so making it current comes first. Version 33
    // means 3.3, as epoxy reports ten times the major number plus the minor.
    if (SDL_GL_MakeCurrent(window, gl) != 0 || !epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        SDL_SetError("OpenGL 3.3 is not available");
        SDL_GL_DeleteContext(gl);
        return nullptr;
    }
    return std::make_unique<OpenGLBackend>(window, gl, resolution);
}

} // namespace detail

// Has to be called before the window is created, because the GL attributes must be in place by
// then. A window made with the flags returned for "noop" lacks SDL_WINDOW_OPENGL, and
// make_opengl_backend turns it down.
uint32_t standin::windowFlags() {
    char const* env = std::getenv("TAVRENK_RENDERER");
    if (env != nullptr && std::string_view(env) == "noop") return 0;
    detail::set_context_attributes();
    return SDL_WINDOW_OPENGL;
}

} // namespace bgfx
