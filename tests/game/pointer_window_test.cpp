// Menus opened during play in a real window: leaving relative mouse mode parks the pointer in the
// window, and the menus must still open on their own entries. The game is played by keys put
// between the real window's events, each after the screens have had time to open; screenshots of
// the menus are kept in the build folder ("pointer_shots") for people to look at.
#include "game/campaign/save_slots.hpp"
#include "game/shell/message.hpp"
#include "game/title_screen.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

using namespace tavrenk::korvanthine;

namespace {

constexpr char shots_variable[] = "TAVRENK_POINTER_SHOTS";

// The window's own events and clock, with the keys and checks of a script in between. A step is
// taken a while after the one before, once SDL has nothing pending, so that what SDL sends when a
// screen opens arrives first.
class window_script final : public input_source {
public:
    window_script() { set_input_source(this); }
    ~window_script() override { set_input_source(nullptr); }
    window_script(window_script const&) = delete;
    window_script& operator=(window_script const&) = delete;

    window_script& key_down(SDL_Keycode code) { return key_event(SDL_KEYDOWN, code); }
    window_script& key(SDL_Keycode code) { return key_down(code).key_event(SDL_KEYUP, code); }
    // Down and, at once, up again: no world update comes between the two.
    window_script& tap(SDL_Keycode code) {
        key_down(code).key_event(SDL_KEYUP, code);
        steps_.back().at_once = true;
        return *this;
    }
    window_script& keys(SDL_Keycode code, int times) {
        for (int i = 0; i < times; ++i)
            key(code);
        return *this;
    }
    window_script& text(char const* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        steps_.push_back({e});
        return *this;
    }
    window_script& quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        steps_.push_back({e});
        return *this;
    }
    window_script& check(std::function<void()> f) {
        steps_.push_back({std::move(f)});
        return *this;
    }
    bool done() const { return steps_.empty(); }

    std::uint32_t ticks() override { return SDL_GetTicks(); }
    bool has_focus() override { return true; }
    void wait_event(SDL_Event& e) override { SDL_WaitEvent(&e); }
    bool poll_event(SDL_Event& e) override {
        if (SDL_PollEvent(&e)) return true;
        std::uint32_t const now = SDL_GetTicks();
        if (now < due_) return false;
        if (steps_.empty()) throw std::runtime_error("the script ran out and the game did not end");
        auto step = std::move(steps_.front().what);
        steps_.pop_front();
        due_ = !steps_.empty() && steps_.front().at_once ? now : now + step_gap_ms;
        if (auto* f = std::get_if<std::function<void()>>(&step)) {
            (*f)();
            return false;
        }
        e = std::get<SDL_Event>(step);
        return true;
    }

private:
    window_script& key_event(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        steps_.push_back({e});
        return *this;
    }

    struct step {
        std::variant<SDL_Event, std::function<void()>> what;
        // Taken right after the step before, with no gap.
        bool at_once = false;
    };
    static constexpr std::uint32_t step_gap_ms = 250;
    std::deque<step> steps_;
    std::uint32_t due_ = 0;
};

// The slots of a campaign that hold a saved game.
std::vector<int> used_slots(game_test::own_user_dir const& user, bool second_campaign) {
    std::vector<int> used;
    for (int slot = 0; slot < num_save_slots; ++slot)
        if (boost::filesystem::exists(user.folder() / save_slot_name(slot, second_campaign)))
            used.push_back(slot);
    return used;
}

std::string description_of(game_test::own_user_dir const& user, int slot) {
    std::ifstream in((user.folder() / save_slot_name(slot, false)).string(), std::ios::binary);
    std::string description(description_size, '\0');
    in.read(description.data(), description_size);
    return description.c_str();
}

// Puts the hero just before a closed door of his level, facing it, as he stands after walking
// up to it; the door's tile, or none when the level has no such door.
std::optional<std::pair<int, int>> face_a_closed_door() {
    constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int row = 0; row < curr_level->height(); ++row)
        for (int column = 0; column < curr_level->width(); ++column) {
            Level::Tile const& door = *curr_level->tile(column, row);
            if (!door.has(Level::door) || door.kind != Level::door_trigger || door.door_state != 0) continue;
            for (auto const& [dx, dy] : steps) {
                Level::Tile const* before = curr_level->tile(column - dx, row - dy);
                if (!before || before->get_flags() & Level::blocks_walkers) continue;
                player->x = column + 0.5 - 0.95 * dx;
                player->y = row + 0.5 - 0.95 * dy;
                player->angle = std::atan2(-dy, dx);
                if (!player->check_collisions()) return std::pair(column, row);
            }
        }
    return std::nullopt;
}

class pointer_window : public game_test::Shell {};

} // namespace

// Runs inside the window the next test opens.
TEST_F(pointer_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.menus_during_play_open_on_their_own_entries";
    std::string const display = std::getenv("DISPLAY");
    auto const shoot = [&](char const* name) {
        test_support::run_command("import -display " + display + " -window root " + folder + "/" + name);
    };
    // Where the pointer is as a screen opened during play sees it: parked inside the window.
    auto const parked = [] {
        int x = -1, y = -1, width = 0, height = 0;
        SDL_GetMouseState(&x, &y);
        SDL_GetWindowSize(SDL_GetMouseFocus(), &width, &height);
        EXPECT_FALSE(SDL_GetRelativeMouseMode());
        EXPECT_TRUE(x > 0 && x < width && y > 0 && y < height) << x << "," << y;
    };
    tovix::init_main();
    window_script s;
    // The title: skip the animation, a new game at "very hard", the introduction read.
    s.key(SDLK_x).key(SDLK_RETURN).key(SDLK_END).key(SDLK_RETURN).key(SDLK_SPACE);
    s.check([] {
        ASSERT_TRUE(player);
        EXPECT_EQ(difficulty, 4);
        EXPECT_TRUE(SDL_GetRelativeMouseMode());
    });
    // Taps, down and up between two updates: the cast key casts once, the interact key opens a
    // door.
    int mana = 0;
    s.check([&] { mana = player->mana; }).tap(SDLK_LCTRL).check([&] { EXPECT_EQ(player->mana, mana - 1); });
    std::optional<std::pair<int, int>> door;
    s.check([&] { ASSERT_TRUE(door = face_a_closed_door()); }).tap(SDLK_SPACE);
    s.check([&] {
        ASSERT_TRUE(door);
        EXPECT_GT(curr_level->tile(door->first, door->second)->door_state, 0);
        shoot("door_tapped.png");
    });
    // F4 opens on "very hard": Return keeps it.
    s.key(SDLK_F4).check([&] {
        parked();
        shoot("difficulty.png");
    });
    s.key(SDLK_RETURN).check([] { EXPECT_EQ(difficulty, 4); });
    // The first slot screen opens on slot 0.
    s.key(SDLK_F2).check([&] { shoot("first_save_slots.png"); });
    s.key(SDLK_RETURN).key(SDLK_RETURN).check([this] {
        EXPECT_EQ(used_slots(user, false), std::vector<int>{0});
    });
    // Escape opens on "save game"; five down is slot 5.
    s.key(SDLK_ESCAPE).check([&] {
        parked();
        shoot("game_menu.png");
    });
    s.key(SDLK_RETURN).keys(SDLK_DOWN, 5).key(SDLK_RETURN).key(SDLK_RETURN);
    s.check([this] { EXPECT_EQ(used_slots(user, false), (std::vector<int>{0, 5})); });
    // The load screen and then the save screen open on slot 5, the slot used last.
    s.key(SDLK_F3).key(SDLK_RETURN).key(SDLK_F2).check([&] {
        parked();
        shoot("save_slots_after_load.png");
    });
    s.key(SDLK_RETURN).text("x").key(SDLK_RETURN);
    s.check([this] {
        EXPECT_EQ(used_slots(user, false), (std::vector<int>{0, 5}));
        std::string const description = description_of(user, 5);
        ASSERT_FALSE(description.empty());
        EXPECT_EQ(description.back(), 'x') << description;
        EXPECT_EQ(difficulty, 4);
    });
    // "end game", "yes"; the second campaign at "very hard" likewise.
    s.key(SDLK_ESCAPE).key(SDLK_END).key(SDLK_RETURN).key(SDLK_RETURN);
    s.key(SDLK_x)
        .key(SDLK_DOWN)
        .key(SDLK_DOWN)
        .key(SDLK_RETURN)
        .key(SDLK_END)
        .key(SDLK_RETURN)
        .key(SDLK_SPACE);
    s.check([] {
        ASSERT_TRUE(tovix::player);
        EXPECT_EQ(difficulty, 4);
    });
    s.key(SDLK_F4).key(SDLK_RETURN).check([] { EXPECT_EQ(difficulty, 4); });
    s.key(SDLK_ESCAPE).key(SDLK_RETURN).key(SDLK_RETURN).key(SDLK_RETURN);
    s.check([this] { EXPECT_EQ(used_slots(user, true), std::vector<int>{5}); });
    s.key(SDLK_ESCAPE).key(SDLK_END).key(SDLK_RETURN).key(SDLK_RETURN);
    // Quit from the title.
    s.key(SDLK_x).quit().key_down(SDLK_RETURN);
    run_title_screen_loop();
    EXPECT_TRUE(s.done());
    tovix::deinit_main();
}

TEST(real_window, menus_during_play_open_on_their_own_entries) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("pointer");
    ASSERT_TRUE(shots.run("pointer_window.driver", shots_variable)) << "the driver failed or did not finish";
    // The menus were drawn: the shots are not black.
    for (char const* shot :
         {"difficulty.png", "game_menu.png", "first_save_slots.png", "save_slots_after_load.png"})
        EXPECT_GT(shots.mean(shot, ""), 0.02) << shot;
}
