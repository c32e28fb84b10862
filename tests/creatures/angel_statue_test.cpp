// The statue's gate: it asks for the magic mirror in a message box and moves the first quest on.
#include "game/creatures/world_objects.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

using namespace world_test;
using test_support::scripted_input;

namespace {

class angel_statue : public game_test::Shell, protected world_builder {
protected:
    void SetUp() override {
        Shell::SetUp();
        add_level(0, {"....", "...."});
        add_player(1.5, 1.5);
    }

    // Interacts, answering the given number of message boxes.
    static void ask(AngelStatue& statue, int boxes) {
        scripted_input input;
        for (int i = 0; i < boxes; ++i)
            input.key_down(SDLK_SPACE);
        statue.interact();
        EXPECT_TRUE(input.done()) << "fewer boxes than expected";
    }
};

TEST_F(angel_statue, without_the_mirror_it_stays_closed_but_the_quest_moves_on) {
    struct quest_case {
        int before, after;
    };
    for (auto const [before, after] :
         {quest_case{0, 2}, quest_case{1, 2}, quest_case{2, 2}, quest_case{5, 5}}) {
        AngelStatue statue;
        quest_stages[0] = before;
        ask(statue, 1);
        EXPECT_EQ(statue.state, AngelStatue::closed);
        EXPECT_EQ(quest_stages[0], after) << before;
    }
}

TEST_F(angel_statue, with_the_mirror_it_slides_aside_once) {
    Inventory::add(25, 1);
    AngelStatue statue;
    ask(statue, 1);
    EXPECT_EQ(statue.state, 1);
    EXPECT_EQ(Inventory::get_num(25), 1) << "the mirror is kept";
    // Sliding or open, it says nothing more.
    ask(statue, 0);
    statue.state = AngelStatue::open;
    ask(statue, 0);
    EXPECT_EQ(statue.state, AngelStatue::open);
}

} // namespace
