/*
 * Opens an SDL window with bgfx running in it, tears both down in the right order, and turns
 * shader files and pixel arrays into bgfx handles. A window has to exist before shaders, programs
 * or textures are loaded, since its constructor is what starts bgfx. The flag set at process exit
 * is shared with the window destructor, which then leaves the renderer and SDL alone.
 */
#include "util/bgfx.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"

#include <bgfx/standin.h>
#include <bimg/bimg.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>

namespace tavrenk::bgfxu {

namespace {

// Set once the process has begun to exit. The window system may already be gone then: a lost X
// connection ends the process from inside Xlib, in the middle of a frame. The owners that statics
// release afterwards must then reach neither the renderer nor the window system.
std::atomic<bool> process_ending{false};

void leave_everything_at_exit() {
    process_ending = true;
    bgfx::standin::abandon();
}

// Safe after SDL has shut down, which took its windows with it.
void close(SDL_Window* w) {
    // The renderer goes first because it still holds the window it draws to.
    bgfx::shutdown();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_DestroyWindow(w);
}

// Release callback for bgfx::makeRef. The first argument is the pixel data inside the container;
// freeing the container, passed as user data, releases both.
void free_image(void*, void* image) {
    bimg::imageFree(static_cast<bimg::ImageContainer*>(image));
}

} // namespace

window::window(int width, int height, uint32_t sdl_flags, const char* title, bool debug) {
    class callback_t : public bgfx::CallbackI {
    public:
        void fatal(const char* file_path, uint16_t line, bgfx::Fatal::Enum code, const char* str) override {
            log_critical("BGFX fatal error at %s:%s, code = %s: %s", file_path, line, int(code), str);
            std::terminate();
        }
        void traceVargs(const char* file_path, uint16_t line, const char* format, va_list) override {
            log_info("BGFX trace at %s:%s: %s", file_path, line, format);
        }
    };
    // Static because bgfx keeps the pointer for as long as it runs, well past this constructor.
    static callback_t callbacks;
    // Being static, this registers the handler once, however many windows are opened. Exit runs
    // handlers and static destructors in reverse order, so statics completed before the first
    // window are destroyed after the handler and find the flag set.
    static bool const exit_handled = std::atexit(leave_everything_at_exit) == 0;
    (void)exit_handled;

    // The OpenGL back end needs an OpenGL window; video drivers without OpenGL get a plain one and the
    // renderer falls back to drawing nothing.
    uint32_t const gl_flags = bgfx::standin::windowFlags();
    sdl_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  sdl_flags | gl_flags);
    // Without extra flags a second attempt would be the same as the first, so it is skipped.
    if (sdl_window == nullptr && gl_flags != 0)
        sdl_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                      sdl_flags);
    if (sdl_window == nullptr) raise_sdl_error();

    // The renderer draws through SDL, so the SDL window itself is its window handle.
    bgfx::PlatformData platform_data;
    platform_data.nwh = sdl_window;
    bgfx::setPlatformData(platform_data);

    // bgfx takes a renderFrame call before init as a request to render on the calling thread, so
    // this has to stay ahead of init.
    if (debug) bgfx::renderFrame(-1);
    bgfx::Init init;
    // Count leaves the choice of renderer to bgfx; load_shader later asks which one it took.
    init.type = bgfx::RendererType::Count;
    init.debug = debug;
    init.resolution.width = uint32_t(width);
    init.resolution.height = uint32_t(height);
    init.resolution.reset = BGFX_RESET_VSYNC;
    init.callback = &callbacks;
    if (!bgfx::init(init)) BOOST_THROW_EXCEPTION(error("bgfx::init failed."));
    if (debug) bgfx::setDebug(BGFX_DEBUG_TEXT);
    bgfx::setViewRect(0, 0, 0, uint16_t(width), uint16_t(height));
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0, 1.0f, 0);
}

window::~window() {
    // The handle is null once recreate_window has taken it, and then there is nothing to close.
    if (sdl_window != nullptr && !process_ending) close(sdl_window);
}

void recreate_window(window& w, int width, int height, uint32_t sdl_flags, const char* title, bool debug) {
    // The old window and renderer must be gone before the constructor starts bgfx again. Handles
    // made earlier do not survive this and have to be loaded anew. Clearing the member first means
    // that if the constructor throws, w is left empty and is not closed twice.
    if (SDL_Window* old = std::exchange(w.sdl_window, nullptr)) close(old);
    window fresh(width, height, sdl_flags, title, debug);
    // Leaves fresh with a null handle, so its destructor does not close the new window.
    std::swap(w.sdl_window, fresh.sdl_window);
}

char const* profile_name(int renderer_type) {
    // Indexed by the numeric renderer type, so the order must follow bgfx's enumeration; numbers
    // outside the table give "(unknown)".
    static std::array<char const*, 10> const profiles{"glsl",  "dx9", "dx11", "dx11", "pssl",
                                                      "metal", "nvn", "essl", "glsl", "spirv"};
    return renderer_type >= 0 && renderer_type < int(profiles.size()) ? profiles[renderer_type] : "(unknown)";
}

handle<bgfx::ShaderHandle> load_shader(fs::path const& search, std::string const& name) {
    fs::path file = search;
    file /= "shader_bin";
    // With the "glsl" profile, the name "sky.v" leads to shader_bin/sky.v.glsl.bin.
    file /= format("%s.%s.bin", name, profile_name(bgfx::getRendererType()));
    std::string const bytes = file.read();
    if (bytes.size() > UINT32_MAX)
        BOOST_THROW_EXCEPTION(data_error("shader too large") << file_name_info(file.str()));
    handle<bgfx::ShaderHandle> shader(bgfx::createShader(bgfx::copy(bytes.data(), uint32_t(bytes.size()))));
    if (bgfx::isValid(shader.get())) bgfx::setName(shader.get(), name.c_str(), INT32_MAX);
    return shader;
}

handle<bgfx::ProgramHandle> load_program(fs::path const& search, std::string const& vertex_name,
                                         std::string const& fragment_name) {
    auto vs = load_shader(search, vertex_name + ".v");
    auto fs = load_shader(search, fragment_name + ".f");
    // The final true makes the program own both shaders, so the handles release them here;
    // otherwise they would be destroyed twice.
    return handle<bgfx::ProgramHandle>(bgfx::createProgram(vs.release(), fs.release(), true));
}

texture_image::texture_image(multi_array<unsigned int, 2> const& pixels) {
    int const width = pixels.width(), height = pixels.height();
    // Both sides are narrowed to 16 bits below, so 65535 is the largest that fits.
    if (width > UINT16_MAX || height > UINT16_MAX)
        BOOST_THROW_EXCEPTION(
            data_error("A picture of %s x %s pixels is too large for a texture", width, height));
    image_ = bimg::imageAlloc(get_bx_allocator(), bimg::TextureFormat::RGBA8, uint16_t(width),
                              uint16_t(height), 1, 1, false, false);
    if (image_ == nullptr) throw std::bad_alloc();
    bimg::ImageMip mip;
    if (bimg::imageGetRawData(*image_, 0, 0, image_->m_data, image_->m_size, mip)) {
        // Red and blue change places and transparency becomes alpha; bytes red, green, blue, alpha.
        auto* texel = const_cast<uint8_t*>(mip.m_data);
        for (unsigned int p : pixels) {
            texel[0] = uint8_t(p >> 16);
            texel[1] = uint8_t(p >> 8);
            texel[2] = uint8_t(p);
            // The top byte of a pixel counts transparency, so inverting it gives alpha: 0 becomes
            // 255, and 0x40FF8000 is stored as 255, 128, 0, 191.
            texel[3] = uint8_t(~(p >> 24));
            texel += 4;
        }
    }
}

texture_image::~texture_image() {
    if (image_) bimg::imageFree(image_);
}

handle<bgfx::TextureHandle> load_texture(texture_image image) {
    // makeRef does not copy the pixels, so the container must outlive this call. Taking it out of
    // image stops the destructor from freeing it; free_image does so when bgfx is done. The image
    // must still hold its container on entry.
    bimg::ImageContainer* const taken = std::exchange(image.image_, nullptr);
    return handle<bgfx::TextureHandle>(bgfx::createTexture2D(
        uint16_t(taken->m_width), uint16_t(taken->m_height), false, 1, bgfx::TextureFormat::RGBA8,
        BGFX_SAMPLER_U_CLAMP | BGFX_SAMPLER_V_CLAMP | BGFX_SAMPLER_POINT,
        bgfx::makeRef(taken->m_data, taken->m_size, free_image, taken)));
}

handle<bgfx::TextureHandle> load_texture(multi_array<unsigned int, 2> const& pixels) {
    return load_texture(texture_image(pixels));
}

bx::AllocatorI* get_bx_allocator() {
    // One lasting allocator, because an image container is freed through the allocator it was made
    // with, possibly long after this call.
    static bx::DefaultAllocator alloc;
    return &alloc;
}

} // namespace tavrenk::bgfxu
