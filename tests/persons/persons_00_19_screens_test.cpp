// Every screen persons 0 to 19 can show fits the conversation frame and the talk box; and some of
// their talks in a real window under Xvfb, with screenshots kept in the build folder
// ("persons_00_19_shots") for people to look at.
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

// A point in the game: the person's flags, quests and holdings, the spells known, and whether the
// player needs a rest.
struct Scene {
    std::uint32_t flags;
    World world;
    std::uint16_t spells;
    bool worn_out;
};

Scene const scenes[] = {
    {0x00, {}, 0x02, true},
    {0x00,
     {{{quest::main, 2}, {quest::guild, 1}, {quest::mirror, 1}, {quest::dagger, 1}, {quest::ghost, 1}},
      {{item::magic_mushroom, 9},
       {item::beetle_egg, 7},
       {item::broken_amulet, 1},
       {item::ceremonial_dagger, 1},
       {item::gold_coin, 40},
       {item::mithril_coin, 1}}},
     0x02,
     true},
    {0x00, {{{quest::main, 3}}, {{item::broken_amulet, 1}, {item::book_of_portals, 1}}}, 0x02, false},
    {0x3F,
     {{{quest::main, 3},
       {quest::guild, 2},
       {quest::portal, 1},
       {quest::mirror, 2},
       {quest::dagger, 1},
       {quest::ghost, 2}},
      {{item::magic_mushroom, 12},
       {item::book_of_portals, 1},
       {item::broken_amulet, 1},
       {item::topaz, 1},
       {item::ruby, 1},
       {item::emerald, 1},
       {item::sapphire, 1},
       {item::ice_crystal, 1},
       {item::bag_of_fertilizer, 1},
       {item::unactivated_portal_key, 1},
       {item::ceremonial_dagger, 1},
       {item::gold_coin, 1000}}},
     0x02,
     false},
    {0x3F,
     {{{quest::main, 3},
       {quest::guild, 2},
       {quest::portal, 4},
       {quest::mirror, 3},
       {quest::dagger, 2},
       {quest::ghost, 3}},
      {{item::topaz, 1}, {item::ice_crystal, 1}, {item::gold_coin, 5}}},
     0x06,
     true},
    {0x3F, {{{quest::main, 2}, {quest::guild, 2}, {quest::portal, 6}, {quest::mirror, 2}}, {}}, 0x1E, false},
};

class persons_00_19_screens : public game_test::Shell, protected talk_world {
protected:
    // Every talk of one or two choices from the scene, each from the scene afresh.
    std::vector<Shown> explore(int index, Scene const& scene) {
        Person& person = add_person(index);
        return explore_talks(person, 2, [&] {
            Inventory::clear();
            quest_stages.fill(0);
            scene.world.apply();
            hero->known_spells = scene.spells;
            hero->hit_points = scene.worn_out ? 500 : Player::full_health;
            hero->pending_damage = 0;
            hero->mana = scene.worn_out ? 0 : hero->get_max_mana();
            person.flags = scene.flags;
        });
    }
};

TEST_F(persons_00_19_screens, every_text_and_option_list_fits) {
    std::vector<Shown> transcript;
    std::set<std::string> texts;
    for (int index = 0; index < 20; ++index)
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
    // The exploration reaches the answers of sub-screens and the narrations.
    for (std::string const text : {"Under Ilrae's guidance, you quickly master the spell.",
                                   "Unfortunately, you don't have enough gold.", "You sleep comfortably.",
                                   "After a long sleep, you feel much better."})
        EXPECT_TRUE(texts.count(text)) << text;
}

constexpr char shots_variable[] = "TAVRENK_PERSONS_00_19_SHOTS";

class persons_00_19_window : public game_test::Shell, protected talk_world {};

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_F(persons_00_19_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.persons_00_19_under_xvfb";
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

    // The artificer in the middle of the portal quest: ten options, then his answer to the amulet.
    quest_stages[quest::main] = 3;
    quest_stages[quest::portal] = 1;
    Inventory::add(item::broken_amulet, 1);
    Inventory::add(item::book_of_portals, 1);
    Person& tamrae = add_person(13, 0x1F);
    shoot("artificer.png");
    down(5);
    input.key_down(SDLK_RETURN);
    shoot("artificer_amulet.png");
    input.key_down(SDLK_ESCAPE);
    shoot("artificer_farewell.png");
    input.key_down(SDLK_SPACE);
    tamrae.interact();

    // The teacher's lessons for a member, and the narration of a lesson learned.
    quest_stages[quest::guild] = 2;
    Inventory::add(item::gold_coin, 500);
    Person& ilrae = add_person(4, 0x02);
    down(3);
    input.key_down(SDLK_RETURN);
    shoot("teacher_lessons.png");
    input.key_down(SDLK_RETURN);
    shoot("teacher_learned.png");
    input.key_down(SDLK_ESCAPE).key_down(SDLK_SPACE);
    ilrae.interact();

    // The orc king's reward, speech and narration in one greeting.
    quest_stages[quest::ghost] = 2;
    Person& king = add_person(5);
    shoot("orc_king_reward.png");
    input.key_down(SDLK_ESCAPE).key_down(SDLK_SPACE);
    king.interact();
    EXPECT_TRUE(input.done());
    EXPECT_EQ(hero->known_spells & spell::healing, spell::healing);
    EXPECT_EQ(quest_stages[quest::ghost], 3);
}

TEST(real_window, persons_00_19_under_xvfb) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("persons_00_19");
    ASSERT_TRUE(shots.run("persons_00_19_window.driver", shots_variable))
        << "the driver failed or did not finish";
    for (char const* shot :
         {"artificer.png", "artificer_amulet.png", "teacher_lessons.png", "orc_king_reward.png"}) {
        EXPECT_GT(shots.mean(shot, "1280x960+0+0"), 0.05) << shot;
        EXPECT_GT(shots.mean(shot, "256x256+1008+20"), 0.05) << shot << ": the portrait";
    }
    EXPECT_GT(shots.differing("artificer.png", "artificer_amulet.png"), 100)
        << "the answer and the highlight";
    EXPECT_GT(shots.differing("artificer_amulet.png", "artificer_farewell.png"), 100) << "no options";
    EXPECT_GT(shots.differing("teacher_lessons.png", "teacher_learned.png"), 100);
}

} // namespace
