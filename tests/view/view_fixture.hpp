#pragma once
// A small main-campaign world drawn through the game's shell on the recording renderer.

#include "core/sdl_system.hpp"
#include "game/shell/graphics.hpp"
#include "game/view/scene.hpp"
#include "support/frame_capture.hpp"
#include "support/game_data.hpp"
#include "support/world_builder.hpp"

#include <bgfx/standin.h>

#include <fstream>
#include <memory>
#include <string>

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
    int picture;
    bool half = false;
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

} // namespace view_test
