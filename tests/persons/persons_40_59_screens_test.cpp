// Every screen persons 40 to 59 can show fits the conversation frame and the talk box; and some of
// their talks in a real window under Xvfb, with screenshots kept in the build folder
// ("persons_40_59_shots") for people to look at.
#include "game/persons/person_table.hpp"
#include "persons/persons_world.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// A point in the game: the person's flags, quests and holdings, and whether the player needs a rest.
struct Scene {
    std::uint32_t flags;
    World world;
    bool worn_out;
};

Scene const scenes[] = {
    {0x00, {{}, {{item::disguise, 1}}}, true},
    {0x00, {{}, {}}, false},
    {0x00, {{{quest::celestia, 6}, {quest::sun_spark, 1}, {quest::tales, 1}}, {{item::disguise, 1}}}, false},
    {0x01,
     {{{quest::celestia, 7}, {quest::sun_spark, 2}, {quest::sisters, 2}, {quest::palace_jobs, 2}},
      {{item::disguise, 1}, {item::gold_coin, 100}, {item::brush, 1}}},
     true},
    {0x1F,
     {{{quest::celestia, 7},
       {quest::sun_spark, 3},
       {quest::sisters, 2},
       {quest::tales, 1},
       {quest::palace_jobs, 4}},
      {{item::disguise, 1}, {item::mithril_coin, 1}}},
     false},
    {0x03,
     {{{quest::celestia, 7}, {quest::sun_spark, 4}, {quest::sisters, 3}, {quest::palace_jobs, 99}},
      {{item::disguise, 1}}},
     false},
};

class persons_40_59_screens : public game_test::Shell, protected talk_world {
protected:
    // Every talk of up to three choices from the scene, each from the scene afresh.
    std::vector<Shown> explore(int index, Scene const& scene) {
        Person& person = add_person(index);
        return explore_talks(person, 3, [&] {
            Inventory::clear();
            quest_stages.fill(0);
            scene.world.apply();
            hero->hit_points = scene.worn_out ? 500 : Player::full_health;
            hero->pending_damage = 0;
            hero->mana = scene.worn_out ? 0 : hero->get_max_mana();
            person.flags = scene.flags;
        });
    }
};

TEST_F(persons_40_59_screens, every_text_and_option_list_fits) {
    std::vector<Shown> transcript;
    std::set<std::string> texts;
    for (int index = 40; index < 60; ++index)
        for (auto const& scene : scenes)
            for (auto const& s : explore(index, scene)) {
                EXPECT_EQ(s.picture, s.kind == Shown::narration
                                         ? 53
                                         : person_table[static_cast<std::size_t>(index)].picture)
                    << s.text;
                texts.insert(s.text);
                transcript.push_back(s);
            }
    EXPECT_EQ(text_problems(transcript), std::vector<std::string>{});
    // The exploration reaches the sub-screens, the narrations and the longest answers.
    for (std::string const text : {"\"What kind of potion would you like?\"", "You sleep comfortably.",
                                   "After a good night's rest, you feel much better.",
                                   "You have neither need nor desire to talk to this person."})
        EXPECT_TRUE(texts.count(text)) << text;
}

constexpr char shots_variable[] = "TAVRENK_PERSONS_40_59_SHOTS";

class persons_40_59_window : public game_test::Shell, protected talk_world {};

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_F(persons_40_59_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.persons_40_59_under_xvfb";
    std::string const display = std::getenv("DISPLAY");
    test_support::scripted_input input;
    game_test::probed_input probe(input);
    auto const shoot = [&](char const* name) {
        probe.single_ticks(2).check([&display, folder, name] {
            test_support::run_command("import -display " + display + " -window root " + folder + "/" + name);
        });
    };

    // The scholar with every relic question open, then his answer about the sword.
    Inventory::add(item::disguise, 1);
    quest_stages[quest::celestia] = 6;
    Person& ornard = add_person(48, 0x02);
    shoot("scholar.png");
    for (int i = 0; i < 3; ++i)
        input.key_down(SDLK_DOWN);
    input.key_down(SDLK_RETURN);
    shoot("scholar_sword.png");
    input.key_down(SDLK_ESCAPE);
    shoot("scholar_farewell.png");
    input.key_down(SDLK_SPACE);
    ornard.interact();

    // Breeze gives the palace key.
    quest_stages[quest::sisters] = 2;
    Person& breeze = add_person(55, 0x03);
    shoot("breeze.png");
    for (int i = 0; i < 4; ++i)
        input.key_down(SDLK_DOWN);
    input.key_down(SDLK_RETURN);
    shoot("breeze_key.png");
    input.key_down(SDLK_ESCAPE);
    breeze.interact();
    EXPECT_TRUE(input.done());
    EXPECT_EQ(quest_stages[quest::celestia], 7);
    EXPECT_EQ(quest_stages[quest::sisters], 3);
    EXPECT_EQ(Inventory::get_num(item::starsand_palace_key), 1);
}

TEST(real_window, persons_40_59_under_xvfb) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("persons_40_59");
    ASSERT_TRUE(shots.run("persons_40_59_window.driver", shots_variable))
        << "the driver failed or did not finish";
    for (char const* shot : {"scholar.png", "scholar_sword.png", "breeze.png", "breeze_key.png"}) {
        EXPECT_GT(shots.mean(shot, "1280x960+0+0"), 0.05) << shot;
        EXPECT_GT(shots.mean(shot, "256x256+1008+20"), 0.05) << shot << ": the portrait";
    }
    EXPECT_GT(shots.differing("scholar.png", "scholar_sword.png"), 100) << "the answer and the highlight";
    EXPECT_GT(shots.differing("scholar_sword.png", "scholar_farewell.png"), 100) << "no options";
    EXPECT_GT(shots.differing("breeze.png", "breeze_key.png"), 100);
}

} // namespace
