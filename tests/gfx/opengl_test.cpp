// Pixel tests of the OpenGL back end with the game's shader programs, on Mesa's software renderer.
#include <bgfx/bgfx.h>
#include <bgfx/standin.h>
#include <bx/math.h>

#include "support/gl_driver.hpp"
#include "support/tools.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using test_support::read_file;

namespace {

using bgfx::standin::Matrix;
using bgfx::standin::Vec4;
using Rgb = std::array<int, 3>;

constexpr int W = 64, H = 48;
constexpr uint32_t opaque = 0xff;

// A fatal report from the renderer fails the running test through ADD_FAILURE, which does not
// return from it, so later checks still run.
struct NoFatal : bgfx::CallbackI {
    void fatal(const char* file, uint16_t line, bgfx::Fatal::Enum, const char* str) override {
        ADD_FAILURE() << file << ":" << line << ": " << str;
    }
    void traceVargs(const char*, uint16_t, const char*, va_list) override {}
};

// Gives each test a fresh window, renderer, set of programs and unit quad. A test queues draws
// with bar, picture or panel, ends the frame with bgfx::frame and then reads the result with
// pixel. Panels also need a call of camera first, for the view transform and the fog.
class open_gl : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before SDL_Init and bgfx::init, which choose their back ends from these variables;
        // the final 1 replaces a value inherited from the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("TAVRENK_RENDERER", "opengl", 1);
        // A machine without video, a window or a context skips the test instead of failing it.
        // GTEST_SKIP leaves SetUp at once, but TearDown still runs.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, W, H, bgfx::standin::windowFlags());
        if (window == nullptr) GTEST_SKIP() << "no OpenGL window: " << SDL_GetError();
        bgfx::Init init;
        init.platformData.nwh = window;
        init.resolution.width = W;
        init.resolution.height = H;
        init.callback = &callback;
        if (!bgfx::init(init)) GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
        ASSERT_EQ(bgfx::getRendererType(), bgfx::RendererType::OpenGL);
        test_support::pin_gl_driver();
        bgfx::setViewRect(0, 0, 0, W, H);
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, opaque, 1.0f, 0);

        bitmap = load_program("bitmap");
        color = load_program("color");
        panel3d = load_program("panel3d");
        s_tex = bgfx::createUniform("s_tex", bgfx::UniformType::Sampler);
        u_color = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
        u_fog_color = bgfx::createUniform("u_fog_color", bgfx::UniformType::Vec4);
        u_fog_range = bgfx::createUniform("u_fog_range", bgfx::UniformType::Vec4);

        bgfx::VertexLayout layout2d, layout3d;
        layout2d.begin()
            .add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float)
            .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
            .end();
        layout3d.begin()
            .add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float)
            .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
            .end();
        // Each vertex is x, y, u, v with u = x and v = y, so the texture's first row lies along y
        // = 0. The arrays are locals, so the renderer gets copies.
        float const quad2d[] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0};
        float const quad3d[] = {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
        uint16_t const indices[] = {0, 1, 2, 0, 2, 3};
        quad_2d = bgfx::createVertexBuffer(bgfx::copy(quad2d, sizeof(quad2d)), layout2d);
        quad_3d = bgfx::createVertexBuffer(bgfx::copy(quad3d, sizeof(quad3d)), layout3d);
        quad_indices = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
        white = texture(1, 1, {0xffffffff});
    }

    // Also runs after a skipped SetUp and after a test that has shut everything down itself, hence
    // the null check. Otherwise the renderer goes before the window its context belongs to, and
    // SDL goes last.
    void TearDown() override {
        bgfx::shutdown();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    static bgfx::ProgramHandle load_program(std::string const& name) {
        char const* build = std::getenv("TAVRENK_BINARY_DIR");
        std::string const folder =
            std::string(build ? build : ".") + "/intermediate/data/korvanthine/shader_bin/";
        auto shader = [&](char const* stage) {
            std::string const source = read_file(folder + name + "." + stage + ".glsl.bin");
            EXPECT_FALSE(source.empty()) << name << "." << stage;
            auto handle = bgfx::createShader(bgfx::copy(source.data(), uint32_t(source.size())));
            bgfx::setName(handle, (name + "." + stage).c_str());
            return handle;
        };
        // The final true hands the shaders over to the program, so their handles need not be kept
        // or destroyed.
        auto program = bgfx::createProgram(shader("v"), shader("f"), true);
        EXPECT_TRUE(bgfx::isValid(program)) << name;
        return program;
    }

    // Texels as 0xAABBGGRR words, that is bytes red, green, blue, alpha; top row first.
    static bgfx::TextureHandle texture(uint16_t w, uint16_t h, std::vector<uint32_t> const& texels) {
        // Point sampling and clamping make each texel a flat block with hard edges, so exact
        // colours can be read anywhere inside it.
        return bgfx::createTexture2D(w, h, false, 1, bgfx::TextureFormat::RGBA8,
                                     BGFX_SAMPLER_U_CLAMP | BGFX_SAMPLER_V_CLAMP | BGFX_SAMPLER_POINT,
                                     bgfx::copy(texels.data(), uint32_t(texels.size() * 4)));
    }

    // The model matrix that puts the unit quad on a box of window pixels, origin top left.
    static Matrix box(float x0, float y0, float x1, float y1) {
        // Elements 0 and 5 scale, 12 and 13 move; y is negated because clip space points up. For
        // box(8, 4, 24, 12) x is scaled by 16 * 2 / 64 = 0.5 and starts at 8 * 2 / 64 - 1 = -0.75,
        // so the box reaches from -0.75 to -0.25 across.
        return {(x1 - x0) * 2 / W, 0, 0, 0, 0, -(y1 - y0) * 2 / H, 0, 0, 0, 0, 1, 0, x0 * 2 / W - 1,
                1 - y0 * 2 / H,    0, 1};
    }

    // The default state neither tests nor writes depth, so a later bar or picture covers an
    // earlier one.
    void bar(Matrix const& where, Vec4 const& rgba, uint64_t state = BGFX_STATE_WRITE_RGB) {
        bgfx::setUniform(u_color, rgba.data());
        bgfx::setTransform(where.data());
        bgfx::setVertexBuffer(0, quad_2d);
        bgfx::setIndexBuffer(quad_indices);
        bgfx::setState(state);
        bgfx::submit(0, color);
    }

    void picture(bgfx::TextureHandle tex, Matrix const& where, uint64_t state = BGFX_STATE_WRITE_RGB) {
        Vec4 const one{1, 1, 1, 1};
        bgfx::setUniform(u_color, one.data());
        bgfx::setTransform(where.data());
        bgfx::setVertexBuffer(0, quad_2d);
        bgfx::setIndexBuffer(quad_indices);
        bgfx::setTexture(0, s_tex, tex);
        bgfx::setState(state);
        bgfx::submit(0, bitmap);
    }

    // A white square of side 2 facing the camera at distance d, centred on the line of sight.
    void panel(float d, Vec4 const& tint, uint64_t state) {
        // Scaling by 2 and moving by -1 takes the quad's 0..1 to -1..1 in x and y; element 14 is
        // the distance along z.
        Matrix const model{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, -1, -1, d, 1};
        bgfx::setUniform(u_color, tint.data());
        bgfx::setTransform(model.data());
        bgfx::setVertexBuffer(0, quad_3d);
        bgfx::setIndexBuffer(quad_indices);
        bgfx::setTexture(0, s_tex, white);
        bgfx::setState(state);
        bgfx::submit(0, panel3d);
    }

    // The eye sits at the origin and looks along +z, the axis on which panel measures its
    // distance. The fog uniforms hold for the panels submitted afterwards.
    void camera(Vec4 const& fog_color, Vec4 const& fog_range) {
        Matrix view, proj;
        bx::mtxLookAt(view.data(), {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        bx::mtxProj(proj.data(), 60.0f, float(W) / H, 0.1f, 100.0f, bgfx::getCaps()->homogeneousDepth);
        bgfx::setViewTransform(0, view.data(), proj.data());
        bgfx::setUniform(u_fog_color, fog_color.data());
        bgfx::setUniform(u_fog_range, fog_range.data());
    }

    // The colour of a window pixel, counted from the top left.
    static Rgb pixel(int x, int y) {
        std::array<uint8_t, 4> p{};
        // OpenGL counts rows from the bottom, so the top row, y = 0, is read as row 47.
        glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2]};
    }

    static void expect_near(Rgb const& actual, Rgb const& expected, char const* what) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], 2) << what << ", channel " << i;
    }

    NoFatal callback;
    SDL_Window* window = nullptr;
    bgfx::ProgramHandle bitmap, color, panel3d;
    bgfx::UniformHandle s_tex, u_color, u_fog_color, u_fog_range;
    bgfx::VertexBufferHandle quad_2d, quad_3d;
    bgfx::IndexBufferHandle quad_indices;
    bgfx::TextureHandle white;
};

TEST_F(open_gl, coloured_bars) {
    struct Case {
        char const* name;
        Vec4 rgba;
        uint64_t state;
        Rgb expected; // over white
    };
    // Blue at alpha 0.25 blended over white leaves 0.75 * 255 = 191 in red and green, while blue
    // adds up to 255 again.
    for (auto const& c : {
             Case{"opaque", {1, 0, 0, 1}, BGFX_STATE_WRITE_RGB, {255, 0, 0}},
             Case{"alpha ignored without blending", {0, 0, 1, 0.25f}, BGFX_STATE_WRITE_RGB, {0, 0, 255}},
             Case{"alpha blended",
                  {0, 0, 1, 0.25f},
                  BGFX_STATE_WRITE_RGB | BGFX_STATE_BLEND_ALPHA,
                  {191, 191, 255}},
         }) {
        bgfx::touch(0);
        bar(box(0, 0, W, H), {1, 1, 1, 1});
        bar(box(8, 4, 24, 12), c.rgba, c.state); // near the top left
        bgfx::frame();
        expect_near(pixel(10, 6), c.expected, c.name);
        expect_near(pixel(30, 6), {255, 255, 255}, c.name);
        // Row 41 mirrors row 6, so a frame drawn upside down would show the bar here.
        expect_near(pixel(10, H - 1 - 6), {255, 255, 255}, c.name);
    }
}

TEST_F(open_gl, textures_row_zero_on_top_transparent_texels_discarded) {
    // The second texel is magenta with alpha 0. Blending is off in this draw, so the magenta would
    // show if the texel were written; white in its place proves that it was discarded.
    auto tex = texture(2, 2, {0xff0000ff, 0x00ff00ff, 0xffff0000, 0xff00ff00});
    bgfx::touch(0);
    bar(box(0, 0, W, H), {1, 1, 1, 1});
    picture(tex, box(0, 0, W, H));
    bgfx::frame();
    expect_near(pixel(W / 4, H / 4), {255, 0, 0}, "top left");
    expect_near(pixel(3 * W / 4, H / 4), {255, 255, 255}, "top right, transparent");
    expect_near(pixel(W / 4, 3 * H / 4), {0, 0, 255}, "bottom left");
    expect_near(pixel(3 * W / 4, 3 * H / 4), {0, 255, 0}, "bottom right");
}

TEST_F(open_gl, reverse_subtract_blend) {
    auto tex = texture(1, 1, {0xff996633}); // red 0x33, green 0x66, blue 0x99
    bgfx::touch(0);
    // The background is 0.8 * 255 = 204 in each channel. Reverse subtraction takes the source from
    // it, so red becomes 204 - 51 = 153. The right half stays uncovered for comparison.
    bar(box(0, 0, W, H), {0.8f, 0.8f, 0.8f, 1});
    picture(tex, box(0, 0, W / 2, H),
            BGFX_STATE_WRITE_RGB | BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_ONE) |
                BGFX_STATE_BLEND_EQUATION(BGFX_STATE_BLEND_EQUATION_REVSUB));
    bgfx::frame();
    expect_near(pixel(W / 4, H / 2), {204 - 0x33, 204 - 0x66, 204 - 0x99}, "subtracted");
    expect_near(pixel(3 * W / 4, H / 2), {204, 204, 204}, "untouched");
}

TEST_F(open_gl, depth_test) {
    uint64_t const depth = BGFX_STATE_WRITE_RGB | BGFX_STATE_DEPTH_TEST_LESS | BGFX_STATE_WRITE_Z;
    struct Case {
        char const* name;
        bool near_first;
        uint64_t state;
        Rgb expected;
    };
    // Both panels cover the centre pixel, red at distance 2 and blue at 3. With the depth test red
    // wins in either order; without it the panel submitted last wins, here blue.
    for (auto const& c :
         {Case{"far then near", false, depth, {255, 0, 0}}, Case{"near then far", true, depth, {255, 0, 0}},
          Case{"near then far without depth", true, BGFX_STATE_WRITE_RGB, {0, 0, 255}}}) {
        // Fog that begins at 250 lies beyond the far plane at 100, so it cannot tint the panels.
        camera({0, 0, 0, 1}, {250, 1000, 0, 0});
        Vec4 const red{1, 0, 0, 1}, blue{0, 0, 1, 1};
        if (c.near_first) panel(2, red, c.state);
        panel(3, blue, c.state);
        if (!c.near_first) panel(2, red, c.state);
        bgfx::frame();
        expect_near(pixel(W / 2, H / 2), c.expected, c.name);
    }
}

TEST_F(open_gl, fog_at_both_ends_of_its_range) {
    struct Case {
        float distance;
        Rgb expected;
    };
    // Distance 1 lies before the fog range of 2 to 8 and keeps the panel white; 20 lies past it
    // and gives the pure fog colour. Even at 20 the panel is about 4 pixels high and covers the
    // centre.
    for (auto const& c : {Case{1, {255, 255, 255}}, Case{20, {0, 255, 0}}}) {
        camera({0, 1, 0, 1}, {2, 8, 0, 0});
        panel(c.distance, {1, 1, 1, 1},
              BGFX_STATE_WRITE_RGB | BGFX_STATE_DEPTH_TEST_LESS | BGFX_STATE_WRITE_Z);
        bgfx::frame();
        expect_near(pixel(W / 2, H / 2), c.expected, std::to_string(c.distance).c_str());
    }
}

TEST_F(open_gl, shutdown_after_sdl_has_quit) {
    int released = 0;
    static std::array<uint8_t, 4> texel{};
    auto tex = bgfx::createTexture2D(
        1, 1, false, 1, bgfx::TextureFormat::RGBA8, 0,
        bgfx::makeRef(
            texel.data(), 4, [](void*, void* n) { ++*static_cast<int*>(n); }, &released));
    bgfx::destroy(tex);
    // The error path of the game: SDL goes first, the renderer and the window after it.
    SDL_Quit();
    bgfx::shutdown();
    SDL_DestroyWindow(window);
    // TearDown calls shutdown and SDL_Quit once more; the null pointer keeps it from destroying
    // the window twice.
    window = nullptr;
    // No frame follows the destroy, so the release has to come by the end of shutdown, and just
    // once.
    EXPECT_EQ(released, 1);
}

} // namespace
