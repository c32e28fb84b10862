#pragma once

#include "util/fs/path.hpp"
#include "util/multi_array.hpp"

#include <bgfx/bgfx.h>
#include <bx/allocator.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

namespace bimg {
struct ImageContainer;
}

namespace tavrenk::bgfxu {

// The game's one window with the renderer started on it; empty when sdl_window is null.
class window {
public:
    window() = default;
    // debug renders on the calling thread with the renderer's debug text on.
    window(int width, int height, uint32_t sdl_flags, const char* title, bool debug);
    window(window&& other) noexcept : sdl_window(std::exchange(other.sdl_window, nullptr)) {}
    // Exchanges, so the target's previous window goes with the moved-from object.
    window& operator=(window&& other) noexcept {
        std::swap(sdl_window, other.sdl_window);
        return *this;
    }
    ~window();

    SDL_Window* sdl_window = nullptr;
};

// Shuts the window's renderer down and destroys it before the new one starts; empty if that throws.
void recreate_window(window& w, int width, int height, uint32_t sdl_flags, const char* title, bool debug);

// Owner of one renderer handle; the invalid index means none.
template <class T> class handle {
public:
    handle() = default;
    explicit handle(T h) : handle_(h) {}
    handle(handle&& other) noexcept : handle_(other.release()) {}
    handle& operator=(handle&& other) noexcept {
        if (this != &other) {
            destroy_held();
            handle_ = other.release();
        }
        return *this;
    }
    ~handle() { destroy_held(); }

    T get() const { return handle_; }
    T release() { return std::exchange(handle_, T{bgfx::kInvalidHandle}); }

private:
    void destroy_held() {
        if (bgfx::isValid(handle_)) bgfx::destroy(release());
    }

    T handle_{bgfx::kInvalidHandle};
};

// The compiled-shader variant for a renderer type: "glsl", "dx11", ..., "(unknown)" past the table.
char const* profile_name(int renderer_type);

// Reads "shader_bin/<name>.<profile>.bin" under the search path.
handle<bgfx::ShaderHandle> load_shader(fs::path const& search, std::string const& name);
// The program of the vertex shader vertex_name + ".v" and the fragment shader fragment_name + ".f".
handle<bgfx::ProgramHandle> load_program(fs::path const& search, std::string const& vertex_name,
                                         std::string const& fragment_name);
// Engine pixels (0xTTRRGGBB, TT the transparency), top row first, turned into the texels of an RGBA8
// texture. Any thread may make one, so that only the upload is left to the renderer's. Images wider
// or taller than 65535 are refused with a data_error.
class texture_image {
public:
    explicit texture_image(multi_array<unsigned int, 2> const& pixels);
    texture_image(texture_image&& other) noexcept : image_(std::exchange(other.image_, nullptr)) {}
    texture_image& operator=(texture_image&& other) noexcept {
        std::swap(image_, other.image_);
        return *this;
    }
    ~texture_image();

private:
    friend handle<bgfx::TextureHandle> load_texture(texture_image image);
    bimg::ImageContainer* image_ = nullptr;
};

// An RGBA8 texture of the image; the renderer frees its texels after the frame.
handle<bgfx::TextureHandle> load_texture(texture_image image);
handle<bgfx::TextureHandle> load_texture(multi_array<unsigned int, 2> const& pixels);

bx::AllocatorI* get_bx_allocator();

} // namespace tavrenk::bgfxu
