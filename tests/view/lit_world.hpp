#pragma once
// The view drawn with OpenGL on Mesa's software renderer through the offscreen video driver, read
// back as pixels. With TAVRENK_VIEW_SHOTS set to a folder, each shot is also written there as a
// PPM picture.

#include "game/view/status_bar.hpp"
#include "game/world/auto_map.hpp"
#include "support/gl_driver.hpp"
#include "view/view_fixture.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace view_test {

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

// The pictures a level is built from; no_picture as ceiling leaves it open to the sky.
struct Textures {
    int wall, floor, ceiling, pillar;
};

// The window gets an OpenGL context of the offscreen driver.
class lit_world : public drawn_world {
protected:
    using Level = tavrenk::korvanthine::Level;

    void SetUp() override {
        drawn_world::SetUp();
        if (bgfx::getRendererType() != bgfx::RendererType::OpenGL) GTEST_SKIP() << "no OpenGL context";
        test_support::pin_gl_driver();
    }
    void TearDown() override {
        drawn_world::TearDown();
        tavrenk::korvanthine::AutoMap::clear();
    }

    // '#' is a wall, 'P' a pillar on the floor, anything else open floor.
    Level& build(int slot, std::vector<std::string> const& rows, Textures const& t) {
        Level& level = add_level(slot, rows);
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x) {
                Level::Tile& tile = *level.tile(x, y);
                for (auto& frame : tile.images)
                    if (rows[y][x] == '#') {
                        frame[0] = frame[1] = frame[2] = frame[3] = static_cast<std::uint16_t>(t.wall);
                    } else {
                        frame[4] = static_cast<std::uint16_t>(t.ceiling);
                        frame[5] = static_cast<std::uint16_t>(t.floor);
                        if (rows[y][x] == 'P') frame[6] = static_cast<std::uint16_t>(t.pillar);
                    }
            }
        return level;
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
