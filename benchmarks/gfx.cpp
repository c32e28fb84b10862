// One frame of 5,000 textured quads: through the renderer stand-in, and by a minimal direct OpenGL loop
// with the same shaders, geometry and textures.
#include <bgfx/bgfx.h>
#include <bgfx/standin.h>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Draws one and the same frame of quads in two ways and times each: stand_in goes through the bgfx
// interface, direct_opengl through plain GL calls. Both take their shaders from shader_source,
// their matrices from placements and their pixels from texels, so the content is equal and the
// cost of the calls is what differs. Each opens its own Video first and creates its resources
// before the timed loop. Each frame ends with glFinish, so the measured time includes the drawing
// itself.
constexpr int W = 640, H = 480;
constexpr int quad_count = 5000;
constexpr int texture_count = 16;

using Matrix = std::array<float, 16>;

// Four corners of a unit square, each as x, y, u, v: 16 bytes a vertex, which both vertex layouts
// below rely on.
const float quad[] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0};
// Two triangles that share the diagonal from corner 0 to corner 2.
const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
const float white[] = {1, 1, 1, 1};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, not an
// exception.
std::string shader_source(std::string const& name) {
    std::ifstream in(std::string(TAVRENK_SHADER_DIR) + "/" + name + ".glsl.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// 8x8 quads on a grid, as glyphs of text would be.
std::vector<Matrix> placements() {
    std::vector<Matrix> result;
    for (int i = 0; i < quad_count; ++i) {
        // The grid has 80 columns and 60 rows, 4,800 cells, so the last 200 quads wrap round: quad
        // 4800 lands on row 0, column 0, over quad 0.
        float const x = float(i % 80 * 8), y = float(i / 80 % 60 * 8);
        // Column-major, with the translation in the last four numbers. Clip space is 2 units wide,
        // so 8 pixels scale to 16 / W; the negative y scale makes rows run downwards. Quad 81, at
        // pixel (8, 8), moves to x = 16 / 640 - 1 = -0.975 and y = 1 - 16 / 480, about 0.967.
        result.push_back(
            {16.0f / W, 0, 0, 0, 0, -16.0f / H, 0, 0, 0, 0, 1, 0, x * 2 / W - 1, 1 - y * 2 / H, 0, 1});
    }
    return result;
}

std::vector<uint32_t> texels(int n) {
    // 64 equal texels, 256 bytes. The factor adds 15 to each of the three low bytes per step, so n
    // = 15 gives 0xffe1e1e1; up to n = 17 no byte carries into the next.
    return std::vector<uint32_t>(64, 0xff000000u | uint32_t(n * 0x0f0f0f));
}

// SDL with a window the OpenGL back end can use, for the length of one benchmark.
struct Video {
    // Stays null when creation fails, which both benchmarks test before going on.
    SDL_Window* window = nullptr;
    Video() {
        // Set before SDL_Init, which picks the video driver. The final 0 keeps a driver the caller
        // has already chosen, while the 1 on the next call overrides the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("TAVRENK_RENDERER", "opengl", 1);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, W, H, bgfx::standin::windowFlags());
    }
    ~Video() {
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Video is declared first and so destroyed last: the window outlives bgfx::shutdown, and an early
// return still closes SDL.
void stand_in(benchmark::State& state) {
    Video video;
    bgfx::Init init;
    init.platformData.nwh = video.window;
    init.resolution.width = W;
    init.resolution.height = H;
    // The window is tested first, so bgfx::init is not called without one.
    if (video.window == nullptr || !bgfx::init(init)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    bgfx::setViewRect(0, 0, 0, W, H);
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0, 1.0f, 0);
    auto shader = [](char const* name) {
        std::string const source = shader_source(name);
        // The bytes are copied because source dies when the lambda returns.
        return bgfx::createShader(bgfx::copy(source.data(), uint32_t(source.size())));
    };
    // The final true hands both shaders to the program, so destroying the program releases them
    // and no shader handles are kept here.
    auto program = bgfx::createProgram(shader("bitmap.v"), shader("bitmap.f"), true);
    auto s_tex = bgfx::createUniform("s_tex", bgfx::UniformType::Sampler);
    auto u_color = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
    bgfx::VertexLayout layout;
    layout.begin()
        .add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .end();
    auto vb = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), layout);
    auto ib = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
    std::vector<bgfx::TextureHandle> textures;
    for (int n = 0; n < texture_count; ++n) {
        auto const data = texels(n);
        textures.push_back(bgfx::createTexture2D(
            8, 8, false, 1, bgfx::TextureFormat::RGBA8,
            BGFX_SAMPLER_U_CLAMP | BGFX_SAMPLER_V_CLAMP | BGFX_SAMPLER_POINT, bgfx::copy(data.data(), 256)));
    }
    auto const where = placements();

    for (auto _ : state) {
        // Sequential mode keeps the order of submission. Otherwise bgfx may sort the draws, which
        // could group equal textures and save binds that the direct loop has to make.
        bgfx::setViewMode(0, bgfx::ViewMode::Sequential);
        bgfx::touch(0);
        for (int i = 0; i < quad_count; ++i) {
            bgfx::setUniform(u_color, white);
            // By default submit discards the transform, buffers, textures and state, so each quad
            // has to set them again.
            bgfx::setTransform(where[i].data());
            bgfx::setVertexBuffer(0, vb);
            bgfx::setIndexBuffer(ib);
            bgfx::setTexture(0, s_tex, textures[i % texture_count]);
            // Colour only: no alpha or depth writes, no depth test and no blending, so where quads
            // overlap the later one wins. The colour mask in direct_opengl matches this.
            bgfx::setState(BGFX_STATE_WRITE_RGB);
            bgfx::submit(0, program);
        }
        bgfx::frame();
        glFinish();
    }

    for (auto t : textures)
        bgfx::destroy(t);
    bgfx::destroy(vb);
    bgfx::destroy(ib);
    bgfx::destroy(u_color);
    bgfx::destroy(s_tex);
    bgfx::destroy(program);
    bgfx::shutdown();
}

// The null length makes GL read up to the terminating zero, which c_str supplies.
GLuint compile(GLenum stage, std::string const& source) {
    GLuint const id = glCreateShader(stage);
    auto const* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    return id;
}

void direct_opengl(benchmark::State& state) {
    Video video;
    SDL_GLContext gl = video.window ? SDL_GL_CreateContext(video.window) : nullptr;
    if (gl == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // Without this the swap could wait for the display's refresh, and the benchmark would measure
    // that wait.
    SDL_GL_SetSwapInterval(0);
    GLuint const program = glCreateProgram();
    GLuint const vs = compile(GL_VERTEX_SHADER, shader_source("bitmap.v"));
    GLuint const fs = compile(GL_FRAGMENT_SHADER, shader_source("bitmap.f"));
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Locations exist only once the program is linked. A sampler uniform keeps its initial 0,
    // which is the texture unit active by default.
    GLint const u_model = glGetUniformLocation(program, "u_model");
    GLint const u_color = glGetUniformLocation(program, "u_color");

    GLuint vao, buffers[2];
    glGenVertexArrays(1, &vao);
    // Bound before the buffers, because the vertex array records the element buffer binding and
    // the attribute pointers; the frame loop then binds only the array.
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    // Position is attribute 0 and texture coordinates attribute 1; the shaders have to use the
    // same locations, since none are assigned before linking.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));

    std::vector<GLuint> textures(texture_count);
    glGenTextures(texture_count, textures.data());
    for (int n = 0; n < texture_count; ++n) {
        auto const data = texels(n);
        glBindTexture(GL_TEXTURE_2D, textures[n]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The default minifying filter needs mipmaps, and with only level 0 uploaded the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    }
    auto const where = placements();

    for (auto _ : state) {
        glViewport(0, 0, W, H);
        // glClear obeys the write masks, and the previous frame left alpha masked off, so the
        // masks are opened before clearing and alpha is closed again for the quads.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glUseProgram(program);
        glBindVertexArray(vao);
        glUniform4fv(u_color, 1, white);
        for (int i = 0; i < quad_count; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i % texture_count]);
            glUniformMatrix4fv(u_model, 1, GL_FALSE, where[i].data());
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        SDL_GL_SwapWindow(video.window);
        glFinish();
    }

    // GL objects are deleted while their context is still current; the context then goes before
    // Video destroys the window.
    glDeleteTextures(texture_count, textures.data());
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(gl);
}

} // namespace

// Judged by wall time, since processor time would leave out any time spent sleeping until the
// drawing is done.
BENCHMARK(direct_opengl)
    ->Name("frame_of_5000_quads/direct_opengl")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(stand_in)->Name("frame_of_5000_quads/stand_in")->Unit(benchmark::kMillisecond)->UseRealTime();
