#pragma once
// A small main-campaign world drawn through the game's shell on the recording renderer.

#include "core/sdl_system.hpp"
#include "game/shell/graphics.hpp"
#include "game/view/scene.hpp"
#include "game/view/status_bar.hpp"
#include "game/world/auto_map.hpp"
#include "support/frame_capture.hpp"
#include "support/game_data.hpp"
#include "support/gl_driver.hpp"
#include "support/world_builder.hpp"

#include <bgfx/standin.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace view_test {

using bgfx::standin::RecordedDraw;
using bgfx::standin::RecordedFrame;

// Makes the level in a slot the current one; the player stays where it is listed.
inline void set_player_level(int slot) {
    using namespace tavrenk::korvanthine;
    player_level = slot;
    curr_level = levels[static_cast<std::size_t>(slot)].get();
    curr_objects = &curr_level->objects;
}

// An object that shows a picture.
struct Shown : world_test::Thing {
    explicit Shown(int picture_) : picture(picture_) {}
    int get_picture() const override { return picture; }
    bool is_half_shade() const override { return half; }
    double get_draw_size() const override { return size; }
    double get_z() const override { return z; }
    int picture;
    bool half = false;
    double size = 0.45, z = 0.5;
};

class drawn_world : public world_test::world_fixture {
protected:
    void SetUp() override {
        game_test::use_data(game_test::generated_data());
        boost::filesystem::create_directories(user.folder());
        std::ofstream(user.folder() / "config") << "full_screen=0\n";
        sdl = std::make_unique<tavrenk::sdl_system>(SDL_INIT_TIMER | SDL_INIT_VIDEO);
        tavrenk::korvanthine::graphics::init();
    }
    void TearDown() override {
        tavrenk::korvanthine::graphics::deinit();
        sdl.reset();
        tavrenk::korvanthine::player_hit_frames = 0;
    }

    static RecordedFrame draw(std::function<void()> const& what) { return test_support::capture_frame(what); }

    // The draws of a program, in order.
    static std::vector<RecordedDraw> draws_of(RecordedFrame const& frame, std::string const& program) {
        std::vector<RecordedDraw> found;
        for (auto const& d : frame.draws)
            if (d.program == program) found.push_back(d);
        return found;
    }

    game_test::own_user_dir user;
    std::unique_ptr<tavrenk::sdl_system> sdl;
};

using Rgb = std::array<int, 3>;

// Puts an environment variable back as it was.
class scoped_env {
public:
    scoped_env(char const* name, char const* value) : name_(name) {
        if (char const* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~scoped_env() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    scoped_env(scoped_env const&) = delete;
    scoped_env& operator=(scoped_env const&) = delete;

private:
    char const* name_;
    std::optional<std::string> old_;
};

// The world drawn with OpenGL on Mesa's software renderer and read back as pixels. With
// TAVRENK_VIEW_SHOTS set to a folder, each shot is also written there as a PPM picture.
class lit_view : public drawn_world {
protected:
    void SetUp() override {
        drawn_world::SetUp();
        if (bgfx::getRendererType() != bgfx::RendererType::OpenGL) GTEST_SKIP() << "no OpenGL context";
        test_support::pin_gl_driver();
    }
    void TearDown() override {
        drawn_world::TearDown();
        tavrenk::korvanthine::AutoMap::clear();
    }

    // One frame of the scene and the status bar; its pixels, top row first.
    std::vector<std::uint8_t> shoot(std::string const& name) {
        using namespace tavrenk::korvanthine;
        graphics::start_drawing();
        graphics::render_scene();
        draw_status_bar(false);
        graphics::finish_drawing();
        int const w = graphics::full_window_dim[0], h = graphics::full_window_dim[1];
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::uint8_t> rgb;
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb.push_back(rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c]);
        if (char const* folder = std::getenv("TAVRENK_VIEW_SHOTS")) {
            std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
            out << "P6\n" << w << " " << h << "\n255\n";
            out.write(reinterpret_cast<char const*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        }
        return rgb;
    }

    static Rgb at(std::vector<std::uint8_t> const& shot, int x, int y) {
        std::size_t const i =
            (static_cast<std::size_t>(y) * tavrenk::korvanthine::graphics::full_window_dim[0] + x) * 3;
        return {shot[i], shot[i + 1], shot[i + 2]};
    }

    scoped_env driver{"SDL_VIDEODRIVER", "offscreen"};
    scoped_env renderer{"TAVRENK_RENDERER", "opengl"};
};

} // namespace view_test
