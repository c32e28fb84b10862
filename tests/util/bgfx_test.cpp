#include "util/bgfx.hpp"

#include "core/exception.hpp"
#include "core/sdl_system.hpp"
#include "support/gl_driver.hpp"
#include "support/log_recorder.hpp"
#include "util/fs/data_path.hpp"

#include <bgfx/standin.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace bfs = boost::filesystem;
using tavrenk::bgfxu::handle;

// SDL with video and the game's window on the recording renderer.
class wrapper : public ::testing::Test {
protected:
    void SetUp() override {
        sdl.emplace(SDL_INIT_VIDEO);
        tavrenk::bgfxu::recreate_window(window, 320, 240, 0, "test", true);
        ASSERT_NE(window.sdl_window, nullptr);
        // The tests read recorded frames and textures, so none of them may go on with another
        // renderer.
        ASSERT_EQ(bgfx::getRendererType(), bgfx::RendererType::Noop);
    }
    void TearDown() override {
        // The window has to go while SDL still runs, because SDL owns the video system it lives
        // in. Both steps can be repeated, so a test may have done them already.
        window = {};
        sdl.reset();
        if (!folder.empty()) bfs::remove_all(folder);
    }

    // A data folder with the given shader files, and its search path.
    tavrenk::fs::path shader_folder(std::vector<std::string> const& files) {
        // The random name keeps test runs in parallel out of each other's files. Call this once
        // per test: the member holds one path, and TearDown removes just that one.
        folder = bfs::temp_directory_path() / bfs::unique_path("tavrenk-bgfx-%%%%-%%%%-%%%%");
        bfs::create_directories(folder / "shader_bin");
        for (auto const& f : files)
            std::ofstream(folder / "shader_bin" / f) << "void main() {}";
        return tavrenk::fs::path_from_native(folder.string());
    }

    static tavrenk::multi_array<unsigned int, 2> picture(int w, int h,
                                                         std::vector<unsigned int> const& pixels) {
        // The pixels are copied in storage order, row by row with x running fastest. There must be
        // no more than w * h of them, as the copy has no bound of its own.
        tavrenk::multi_array<unsigned int, 2> a({{0, 0}, {w, h}});
        std::copy(pixels.begin(), pixels.end(), a.begin());
        return a;
    }

    // Declared before the window so that it is destroyed after it, members going in reverse order.
    // It is optional so that a test can shut SDL down early.
    std::optional<tavrenk::sdl_system> sdl;
    tavrenk::bgfxu::window window;
    bfs::path folder;
};

TEST_F(wrapper, window_sets_up_view_zero_and_reports_traces) {
    test_support::log_recorder log;
    // Taken now because the window pointer is dead after the second call, while SDL answers a
    // lookup of an ID that is gone with null.
    auto const first = SDL_GetWindowID(window.sdl_window);
    tavrenk::bgfxu::recreate_window(window, 640, 480, 0, "again", false);
    EXPECT_EQ(SDL_GetWindowFromID(first), nullptr) << "the first window is gone";
    EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(window.sdl_window)), window.sdl_window);
    ASSERT_FALSE(log.messages.empty());
    // With a start position of 0, rfind matches only at the very beginning, so the result 0 means
    // that the message has this prefix.
    EXPECT_EQ(log.messages.back().rfind("nfo BGFX trace at ", 0), 0u) << log.messages.back();

    // Nothing is drawn here, and bgfx skips a view without submissions. The touch makes it process
    // view 0, so that its clear is recorded.
    bgfx::touch(0);
    bgfx::frame();
    auto const& clears = bgfx::standin::lastFrame().clears;
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].flags, 3);
    EXPECT_EQ(clears[0].rgba, 0u);
    EXPECT_EQ(clears[0].depth, 1.0f);
}

TEST_F(wrapper, textures_from_engine_pixels) {
    // Transparency 0 with red 0x11, green 0x22, blue 0x33; fully transparent black; transparency 0x80.
    auto texture =
        tavrenk::bgfxu::load_texture(picture(2, 2, {0x00112233, 0xff000000, 0x80445566, 0x00000001}));
    auto const* data = bgfx::standin::textureData(texture.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width, 2);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->flags, 0x54Au);
    // The engine keeps transparency in the top byte and the texture keeps opacity in the last one.
    // 0x80445566 becomes 44 55 66 followed by 0xff - 0x80 = 0x7f.
    EXPECT_EQ(data->texels, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xff, 0, 0, 0, 0, 0x44, 0x55, 0x66, 0x7f,
                                                  0, 0, 1, 0xff}));
    bgfx::frame();
    EXPECT_EQ(bgfx::standin::liveHandles().memories, 0u) << "the image is freed once the frame is drawn";
}

TEST_F(wrapper, oversized_pictures_are_refused) {
    // bgfx takes texture sizes as 16-bit numbers, in which 65536 would wrap to 0. The other side
    // is 1 to keep the pictures small.
    for (auto const& size : {std::pair{65536, 1}, std::pair{1, 65536}}) {
        auto const pixels = picture(size.first, size.second, {});
        EXPECT_THROW(tavrenk::bgfxu::load_texture(pixels), tavrenk::data_error)
            << size.first << "x" << size.second;
    }
    EXPECT_EQ(bgfx::standin::liveHandles().textures, 0u);
}

TEST_F(wrapper, handles_destroy_exactly_once) {
    auto const pixels = picture(1, 1, {0});
    auto a = tavrenk::bgfxu::load_texture(pixels);
    auto b = tavrenk::bgfxu::load_texture(pixels);
    // The raw value is kept because a is about to take over b's texture, and afterwards nothing
    // else refers to the first one.
    auto const a_raw = a.get();
    a = std::move(b); // destroys a's texture first
    EXPECT_FALSE(bgfx::isValid(b.get()));
    handle<bgfx::TextureHandle> c(std::move(a));
    EXPECT_FALSE(bgfx::isValid(a.get()));
    bgfx::frame();
    // The one left is b's texture, which went through a into c.
    EXPECT_EQ(bgfx::standin::liveHandles().textures, 1u);
    EXPECT_EQ(bgfx::standin::textureData(a_raw), nullptr);
    // After release the wrapper no longer owns the texture, so the test destroys it by hand. A
    // second destroy from c would hit the renderer's fatal error.
    auto const raw = c.release();
    EXPECT_FALSE(bgfx::isValid(c.get()));
    bgfx::destroy(raw);
    bgfx::frame();
    EXPECT_EQ(bgfx::standin::liveHandles().textures, 0u);
}

TEST_F(wrapper, programs_from_shader_files) {
    auto path = shader_folder({"bitmap.v.glsl.bin", "bitmap.f.glsl.bin", "lonely.v.glsl.bin"});
    auto program = tavrenk::bgfxu::load_program(path, "bitmap", "bitmap");
    ASSERT_TRUE(bgfx::isValid(program.get()));
    // Only the vertex half of this pair exists, so loading fails halfway, with one shader already
    // created that must not leak.
    EXPECT_THROW(tavrenk::bgfxu::load_program(path, "lonely", "lonely"), tavrenk::file_not_found);
    // A program shows up in the recorded frame only through a draw, so one is submitted.
    bgfx::submit(0, program.get());
    bgfx::frame();
    EXPECT_EQ(bgfx::standin::lastFrame().draws.at(0).program, "bitmap");
    auto const live = bgfx::standin::liveHandles();
    EXPECT_EQ(live.programs, 1u);
    EXPECT_EQ(live.shaders, 0u) << "the program took its shaders; the lonely vertex shader was destroyed";
}

TEST_F(wrapper, profile_table) {
    struct Case {
        int type;
        std::string profile;
    };
    for (auto const& c : {Case{0, "glsl"}, Case{3, "dx11"}, Case{8, "glsl"}, Case{9, "spirv"},
                          Case{10, "(unknown)"}, Case{-1, "(unknown)"}})
        EXPECT_EQ(tavrenk::bgfxu::profile_name(c.type), c.profile) << c.type;
}

TEST_F(wrapper, fatal_renderer_error_ends_the_process) {
    // The statement runs in a child process, so the renderer of this one survives. The test has
    // made no texture, so 7 is not a live handle, and the .* in the pattern covers the reported
    // source position.
    EXPECT_DEATH(bgfx::destroy(bgfx::TextureHandle{7}),
                 "BGFX fatal error at .*, code = 0: destroying a handle that is not live");
}

TEST(wrapper_renderer, automatic_choice) {
    struct Case {
        char const* video;
        bgfx::RendererType::Enum renderer;
        bool warned;
    };
    // Copied into strings because the setenv and unsetenv calls below may invalidate what getenv
    // returned. Both are put back after the loop for the tests that follow.
    std::string const saved_video = std::getenv("SDL_VIDEODRIVER"),
                      saved_renderer = std::getenv("TAVRENK_RENDERER");
    unsetenv("TAVRENK_RENDERER");
    for (auto const& c : {Case{"dummy", bgfx::RendererType::Noop, true},
                          Case{"offscreen", bgfx::RendererType::OpenGL, false}}) {
        setenv("SDL_VIDEODRIVER", c.video, 1);
        // Created before the window so that it catches the warning given while a renderer is
        // chosen. The three locals end with each pass, so SDL starts afresh with the next driver.
        test_support::log_recorder log;
        tavrenk::sdl_system sdl(SDL_INIT_VIDEO);
        tavrenk::bgfxu::window window(64, 48, 0, "test", true);
        if (c.renderer == bgfx::RendererType::OpenGL && bgfx::getRendererType() != c.renderer) {
            ADD_FAILURE() << "no OpenGL renderer on Mesa's offscreen driver";
            // Moves on to the next case instead of returning, so that the environment is still
            // restored after the loop.
            continue;
        }
        if (c.renderer == bgfx::RendererType::OpenGL) test_support::pin_gl_driver();
        EXPECT_EQ(bgfx::getRendererType(), c.renderer) << c.video;
        EXPECT_EQ((SDL_GetWindowFlags(window.sdl_window) & SDL_WINDOW_OPENGL) != 0,
                  c.renderer == bgfx::RendererType::OpenGL)
            << c.video;
        bool const warned = std::any_of(log.messages.begin(), log.messages.end(),
                                        [](auto const& m) { return m.rfind("wrn No OpenGL", 0) == 0; });
        EXPECT_EQ(warned, c.warned) << c.video;
    }
    setenv("SDL_VIDEODRIVER", saved_video.c_str(), 1);
    setenv("TAVRENK_RENDERER", saved_renderer.c_str(), 1);
}

// The game's error path: SDL shuts down while the window still exists.
TEST_F(wrapper, window_outliving_sdl_is_safe) {
    // The opposite order to TearDown: the window wrapper is emptied when its video system is
    // already gone. The test passes if the process survives this.
    sdl.reset();
    window = {};
}

} // namespace
