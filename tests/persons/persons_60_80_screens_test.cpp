// Every screen persons 60 to 80 can show fits the conversation frame and the talk box; and some of
// their talks in a real window under Xvfb, with screenshots kept in the build folder
// ("persons_60_80_shots") for people to look at.
#include "game/persons/person_table.hpp"
#include "game/shell/message.hpp"
#include "game/world/events.hpp"
#include "persons/persons_world.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// Answers the n-th screen of a talk with the option at plan[n]; then Escape once and the last option
// ever after, which ends even the talks that Escape does not (the Shadow's, Calesstra's). Records all
// that the talk showed.
class explorer final : public TalkScreens {
public:
    explicit explorer(std::vector<std::size_t> plan) : plan_(std::move(plan)) { set_talk_screens(this); }
    ~explorer() override { set_talk_screens(nullptr); }
    explorer(explorer const&) = delete;
    explorer& operator=(explorer const&) = delete;

    int show(Conversation& screen) override {
        auto const& options = screen.get_options();
        Shown s{Shown::screen, screen.get_picture(), screen.get_text(), {}, -1, {}};
        for (auto const& option : options)
            s.labels.push_back(option.label);
        shown.push_back(s);
        std::size_t const n = screens_++;
        if (n < plan_.size()) return options.at(plan_[n]).id;
        if (n == plan_.size()) {
            options_after_plan = options.size();
            return -1;
        }
        if (n > plan_.size() + max_screens_after_plan) {
            ADD_FAILURE() << "the talk does not end: " << s.text;
            return -2;
        }
        return options.back().id;
    }
    void narrate(int picture, std::string const& text) override {
        shown.push_back({Shown::narration, picture, text, {}, -1, {}});
    }
    void speak(int picture, std::string const& text) override {
        shown.push_back({Shown::speech, picture, text, {}, -1, {}});
    }

    std::vector<Shown> shown;
    // The options of the first screen after the plan; 0 when the plan ran to the end.
    std::size_t options_after_plan = 0;

private:
    static constexpr std::size_t max_screens_after_plan = 8;
    std::vector<std::size_t> plan_;
    std::size_t screens_ = 0;
};

// A point in the game: the person's flags, quests and holdings, the spells known, and whether a
// crazy orc is left.
struct Scene {
    std::uint32_t flags;
    World world;
    std::uint16_t spells;
    bool crazy_orc;
};

Scene const scenes[] = {
    {0x00, {}, 0x02, true},
    {0x3F,
     {{{quest::main, 5}, {quest::sisters, 3}, {quest::palace_jobs, 6}, {quest::fire_magic, 1}},
      {{item::disguise, 1},
       {item::drugged_plate_of_fruit, 1},
       {item::plate_of_fruit, 1},
       {item::note_to_king, 1},
       {item::holy_book, 1},
       {item::topaz, 1},
       {item::sapphire, 1},
       {item::ruby, 1},
       {item::emerald, 2},
       {item::protection_ring_1, 1},
       {item::protection_ring_2, 1},
       {item::protection_ring_3, 1},
       {item::protection_ring_4, 1},
       {item::mana_ring_20, 1},
       {item::mana_ring_40, 1},
       {item::mana_ring_70, 1},
       {item::mana_ring_100, 1},
       {item::traction_boots, 3},
       {item::gold_coin, 1000}}},
     0x02,
     true},
    {0x07,
     {{{quest::main, 6}, {quest::fire_magic, 1}, {quest::palace_jobs, 5}},
      {{item::disguise, 1},
       {item::emerald, 1},
       {item::holy_book, 1},
       {item::protection_ring_5, 1},
       {item::mana_ring_150, 1},
       {item::traction_boots, 1},
       {item::gold_coin, 50}}},
     spell::death_spark | spell::lightning_bolt | spell::stream_of_death,
     false},
    {0x01, {{{quest::main, 7}, {quest::fire_magic, 2}}, {{item::drugged_plate_of_fruit, 1}}}, 0x02, false},
};

class persons_60_80_screens : public game_test::Shell, protected talk_world {
protected:
    persons_60_80_screens() { add_level(44, {"#####", "#...#", "#...#", "#####"}); }

    // Every talk of one or two choices from the scene, each from the scene afresh.
    std::vector<Shown> explore(int index, Scene const& scene) {
        Person& person = add_person(index);
        Object* const crazy_orc = scene.crazy_orc ? &add_thing(1.5, 1.5, 43) : nullptr;
        std::vector<Shown> all;
        std::vector<std::vector<std::size_t>> plans{{}};
        while (!plans.empty()) {
            std::vector<std::size_t> const plan = plans.back();
            plans.pop_back();
            // The Shadow sends the player away.
            if (player_level != 0) move_player_to_level(0, 2.5, 2.5);
            Inventory::clear();
            quest_stages.fill(0);
            game_over_flag = false;
            scene.world.apply();
            hero->known_spells = scene.spells;
            person.flags = scene.flags;
            person.removed = false;
            explorer e(plan);
            person.interact();
            all.insert(all.end(), e.shown.begin(), e.shown.end());
            if (plan.size() < 2)
                for (std::size_t i = 0; i < e.options_after_plan; ++i) {
                    plans.push_back(plan);
                    plans.back().push_back(i);
                }
        }
        person.removed = true;
        if (crazy_orc) crazy_orc->removed = true;
        return all;
    }
};

TEST_F(persons_60_80_screens, every_text_and_option_list_fits) {
    std::map<std::string, Shown> unique;
    for (int index = 60; index <= 80; ++index)
        for (auto const& scene : scenes)
            for (auto const& s : explore(index, scene)) {
                int const own = person_table[static_cast<std::size_t>(index)].picture;
                EXPECT_TRUE(s.picture == own ||
                            (index == 64 && s.kind == Shown::narration && s.picture == -1))
                    << s.text;
                std::string key = std::to_string(s.kind) + s.text;
                for (auto const& label : s.labels)
                    key += "\n" + label;
                unique.emplace(key, s);
            }
    std::vector<Shown> transcript;
    std::set<std::string> texts;
    for (auto const& [key, s] : unique) {
        transcript.push_back(s);
        texts.insert(s.text);
        for (char c : s.text)
            EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "not plain ASCII: " << s.text;
    }
    EXPECT_EQ(layout_problems(transcript), std::vector<std::string>{});
    // The exploration reaches sub-screens, narrations and the ends of the quests.
    for (std::string const text : {"You learn the lightning bolt spell.", "\"A fair trade.\"",
                                   "\"All right.\"", "\"Now dead.\"", "\"Good luck.\""})
        EXPECT_TRUE(texts.count(text)) << text;
    std::size_t wish_screens = 0;
    for (auto const& s : transcript)
        if (!s.labels.empty() && s.labels.back() == "No more wishes.") ++wish_screens;
    EXPECT_GT(wish_screens, 3u);
}

constexpr char shots_variable[] = "TAVRENK_PERSONS_60_80_SHOTS";

class persons_60_80_window : public game_test::Shell, protected talk_world {};

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_F(persons_60_80_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.persons_60_80_under_xvfb";
    std::string const display = std::getenv("DISPLAY");
    test_support::scripted_input input;
    game_test::probed_input probe(input);
    auto const shoot = [&](char const* name) {
        probe.single_ticks(2).check([&display, folder, name] {
            test_support::run_command("import -display " + display + " -window root " + folder + "/" + name);
        });
    };
    auto const down = [&](int n) {
        for (int i = 0; i < n; ++i)
            input.key_down(SDLK_DOWN);
    };

    // The Shadow after "Ask about help.", his first wish menu and his farewell as the hero is moved.
    add_level(44, {"#####", "#...#", "#...#", "#####"});
    Person& shadow = add_person(64, 0x01);
    shoot("shadow.png");
    down(4);
    input.key_down(SDLK_RETURN);
    shoot("shadow_wishes.png");
    down(2);
    input.key_down(SDLK_RETURN);
    shoot("shadow_second_wish.png");
    input.key_down(SDLK_ESCAPE);
    shoot("shadow_farewell.png");
    input.key_down(SDLK_SPACE);
    shadow.interact();
    EXPECT_EQ(player_level, 44);
    EXPECT_EQ(Inventory::get_num(item::protection_ring_5), 1);

    // The old man with his whole story open.
    move_player_to_level(0, 2.5, 2.5);
    Person& torman = add_person(76, 0x3F);
    down(6);
    input.key_down(SDLK_RETURN);
    shoot("old_man.png");
    input.key_down(SDLK_ESCAPE).key_down(SDLK_SPACE);
    torman.interact();
    EXPECT_TRUE(input.done());
}

TEST(real_window, persons_60_80_under_xvfb) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("persons_60_80");
    ASSERT_TRUE(shots.run("persons_60_80_window.driver", shots_variable))
        << "the driver failed or did not finish";
    for (char const* shot : {"shadow.png", "shadow_wishes.png", "shadow_second_wish.png", "old_man.png"}) {
        EXPECT_GT(shots.mean(shot, "1280x960+0+0"), 0.05) << shot;
        EXPECT_GT(shots.mean(shot, "256x256+1008+20"), 0.05) << shot << ": the portrait";
    }
    EXPECT_GT(shots.differing("shadow.png", "shadow_wishes.png"), 100);
    EXPECT_GT(shots.differing("shadow_wishes.png", "shadow_second_wish.png"), 100) << "one wish fewer";
    EXPECT_GT(shots.differing("shadow_second_wish.png", "shadow_farewell.png"), 100) << "no options";
}

} // namespace
