// Using items: each effect in a state where it acts and in one where it must not.
#include "game/shell/message.hpp"
#include "game/shell/text_box.hpp"
#include "game/world/item_effects.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace world_test;
using test_support::scripted_input;

namespace {

// Joins the shell with a world of one level, four tiles by two. No player is added here: a test
// that needs one calls hero(), and the others check what items do without one.
class item_effects : public game_test::Shell, protected world_builder {
protected:
    void SetUp() override {
        Shell::SetUp();
        add_level(0, {"....", "...."});
    }

    // The position falls on tile (1, 1), the one the brush test prepares.
    Player& hero() { return add_player(1.5, 1.5); }

    // Uses an item, answering the given number of message boxes (and the credits) with a key.
    bool use(int kind, int answers, bool second_campaign = false) {
        // The keys are queued before the call, because the boxes are answered while use_item runs.
        // A key left over means that fewer boxes opened than the test expected.
        scripted_input input;
        for (int i = 0; i < answers; ++i)
            input.key_down(SDLK_SPACE);
        // True means that the kind is held and usable, not that it had an effect: a potion kept at
        // full health also returns true.
        bool const used = Inventory::use_item(kind, second_campaign);
        EXPECT_TRUE(input.done()) << "kind " << kind << ": fewer boxes than expected";
        return used;
    }
};

// The kinds that have a text to read. The test of the texts checks this list in both directions,
// so a kind missing here fails as well as one too many.
constexpr int readable[] = {20, 24, 28, 29, 30, 40, 42, 62, 63, 64, 65, 68, 69, 73};

TEST_F(item_effects, every_kind_has_its_use_or_none) {
    // The readable kinds and seven more that act in another way: 1, 13, 23, 54, 57, 72 and 79.
    std::set<int> const effects{1,  13, 20, 23, 24, 28, 29, 30, 40, 42, 54,
                                57, 62, 63, 64, 65, 68, 69, 72, 73, 79};
    for (int kind = 0; kind < num_item_kinds; ++kind)
        EXPECT_EQ(Inventory::get_usable_flag(kind), effects.count(kind) == 1) << kind;
    // A kind that is not held, not usable or not a kind at all does nothing.
    hero();
    // The numbers that are no kind go through add as well, which has to put up with them.
    for (int kind : {-1, 88, 1000, 11, 0, 58}) {
        Inventory::add(kind, 1);
        EXPECT_FALSE(use(kind, 0)) << kind;
    }
    EXPECT_FALSE(use(1, 0)) << "not held";
}

TEST_F(item_effects, texts_fit_beside_their_pictures) {
    for (int kind = 0; kind < num_item_kinds; ++kind) {
        char const* const text = detail::reading_text(kind);
        bool const read = std::find(std::begin(readable), std::end(readable), kind) != std::end(readable);
        ASSERT_EQ(text != nullptr, read) << kind;
        if (!text) continue;
        // The callback draws nothing, as only the end position that the layout returns is wanted.
        int const end = detail::lay_out_text(Inventory::get_pic(kind), text, 0, [](int, int, char) {});
        EXPECT_LE(end, 46) << kind << " runs off the screen";
    }
}

TEST_F(item_effects, reading_shows_the_text_and_moves_quests_on_in_the_main_campaign) {
    struct quest_case {
        int kind, quest, before, after;
    };
    // Reading raises a quest to a stage but never lowers it: kind 24 takes quest 0 from 0 or 2 to
    // 3 and leaves 4 alone. Kind 20 has a text but moves nothing.
    quest_case const cases[] = {
        {24, 0, 0, 3}, {24, 0, 2, 3}, {24, 0, 4, 4}, {40, 0, 3, 5}, {40, 0, 6, 6},
        {42, 5, 5, 6}, {42, 5, 1, 6}, {42, 5, 7, 7}, {20, 0, 1, 1},
    };
    hero();
    for (auto const& c : cases) {
        quest_stages[c.quest] = c.before;
        Inventory::add(c.kind, 1);
        EXPECT_TRUE(use(c.kind, 1)) << c.kind;
        EXPECT_EQ(quest_stages[c.quest], c.after) << c.kind << " from " << c.before;
        EXPECT_EQ(Inventory::get_num(c.kind), 1) << "kept";
        // The second campaign shows the text but moves no quest.
        quest_stages[c.quest] = c.before;
        EXPECT_TRUE(use(c.kind, 1, true));
        EXPECT_EQ(quest_stages[c.quest], c.before) << c.kind;
        // Takes the item away again, or the next row with the same kind would count two instead of
        // one.
        Inventory::add(c.kind, -1);
    }
    for (int kind : readable) {
        Inventory::add(kind, 1);
        EXPECT_TRUE(use(kind, 1)) << kind;
    }
}

TEST_F(item_effects, potions) {
    Player& p = hero();
    // Two of each, so that one drunk can be told from none and from all.
    Inventory::add(1, 2);
    Inventory::add(23, 2);
    // At full health (pending damage counted) and full mana they are kept.
    EXPECT_TRUE(use(1, 0));
    EXPECT_TRUE(use(23, 0));
    p.hit_points = 990;
    // Negative pending damage is healing still to come: 990 + 10 makes the full 1000, so the
    // potion would be wasted.
    p.pending_damage = -10;
    EXPECT_TRUE(use(1, 0));
    EXPECT_EQ(Inventory::get_num(1), 2);
    // Now 990 - 40 leaves 950, which is 50 short. The potion takes those 50 off the pending
    // damage, 40 - 50 = -10, and leaves hit_points as they are.
    p.pending_damage = 40;
    p.mana = 20;
    EXPECT_TRUE(use(1, 0));
    EXPECT_EQ(p.pending_damage, -10) << "heals to full over the next updates";
    EXPECT_EQ(Inventory::get_num(1), 1);
    EXPECT_TRUE(use(23, 0));
    // Mana is filled at once, unlike health.
    EXPECT_EQ(p.mana, 100);
    EXPECT_EQ(Inventory::get_num(23), 1);
    // In the second campaign the healing potion is its player's, and the mana potion does nothing.
    p.mana = 20;
    // Leaves the main player badly hurt, so a potion that healed the wrong player would show in
    // this value.
    p.pending_damage = 300;
    EXPECT_TRUE(use(1, 0, true));
    EXPECT_TRUE(use(23, 0, true));
    EXPECT_EQ(Inventory::get_num(1), 1) << "no second-campaign player";
    EXPECT_EQ(Inventory::get_num(23), 1);
    EXPECT_EQ(p.mana, 20);
    EXPECT_EQ(p.pending_damage, 300);
}

TEST_F(item_effects, without_a_main_campaign_player_its_effects_do_nothing) {
    // No hero() here, so the effects find no player to act on. The items must stay, and no box may
    // open.
    for (int kind : {1, 23, 54, 57, 72})
        Inventory::add(kind, 1);
    test_support::log_recorder log;
    for (bool second : {false, true})
        for (int kind : {1, 23, 54, 57, 72}) {
            EXPECT_TRUE(use(kind, 0, second)) << kind;
            EXPECT_EQ(Inventory::get_num(kind), 1) << kind;
        }
    EXPECT_FALSE(game_over_flag);
    EXPECT_TRUE(test_support::lines_at(log, "nfo").empty());
}

TEST_F(item_effects, the_sleeping_potion_needs_a_plate_of_fruit) {
    Inventory::add(13, 2);
    // One box opens whether or not the potion can be used, so the counts tell the two cases apart.
    EXPECT_TRUE(use(13, 1));
    EXPECT_EQ(Inventory::get_num(13), 2) << "nobody drinks it";
    Inventory::add(9, 1);
    // One potion and the plate, kind 9, are used up together and give one item of kind 10.
    EXPECT_TRUE(use(13, 1));
    EXPECT_EQ(Inventory::get_num(13), 1);
    EXPECT_EQ(Inventory::get_num(9), 0);
    EXPECT_EQ(Inventory::get_num(10), 1);
    // The plate is gone by now, so this use only shows its box.
    EXPECT_TRUE(use(13, 1, true)) << "in either campaign";
}

TEST_F(item_effects, the_spellbook_teaches_the_frost_blast) {
    Player& p = hero();
    Inventory::add(57, 1);
    EXPECT_TRUE(use(57, 1));
    // Spells are bits of a mask: bit 7 is added to the 2 that was there, which makes 130.
    EXPECT_EQ(p.known_spells, 2 | 1 << 7);
    EXPECT_EQ(Inventory::get_num(57), 1);
    // Takes the new spell away again, so that the second campaign could be seen to teach it.
    p.known_spells = 2;
    EXPECT_TRUE(use(57, 0, true));
    EXPECT_EQ(p.known_spells, 2);
}

TEST_F(item_effects, the_brush_cleans_the_tile_underfoot) {
    hero();
    Level::Tile& floor = *curr_level->tile(1, 1);
    // The brush works on a switchable tile whose own_frame is 1. It sets the frame back to 0 and
    // quest 8 to stage 2.
    floor.flags = {Level::switchable, Level::switchable};
    floor.own_frame = 1;
    Inventory::add(72, 1);
    EXPECT_TRUE(use(72, 1));
    EXPECT_EQ(floor.own_frame, 0);
    EXPECT_EQ(quest_stages[8], 2);
}

TEST_F(item_effects, the_slime_bottle_needs_a_dormant_slime) {
    Inventory::add(79, 1);
    // With no slime in the level the bottle opens no box, is kept and gives no item of kind 87.
    EXPECT_TRUE(use(79, 0));
    EXPECT_TRUE(use(79, 0, true));
    EXPECT_EQ(Inventory::get_num(79), 1);
    EXPECT_EQ(Inventory::get_num(87), 0);
}

TEST_F(item_effects, the_black_sphere_ends_the_game_and_leaves_the_note) {
    hero();
    Inventory::add(54, 1);
    auto const note = tavrenk::get_user_path() / "completed.txt";
    // The second campaign comes first, since the flag and the note left by the real ending would
    // hide a wrong effect here.
    EXPECT_TRUE(use(54, 0, true));
    EXPECT_FALSE(game_over_flag);
    EXPECT_FALSE(note.exists());
    // Two message boxes and the credits, each ended by a key.
    EXPECT_TRUE(use(54, 3));
    EXPECT_TRUE(game_over_flag);
    EXPECT_EQ(Inventory::get_num(54), 1) << "the sphere stays";
    // The note has to be complete before its content is compared.
    EXPECT_TRUE(note.wait_written());
    EXPECT_EQ(game_test::read_file(tavrenk::get_user_dir() / "completed.txt"),
              game_test::read_file(game_test::generated_data() / "completed.txt"));
}

} // namespace

TEST_F(item_effects, use_takes_the_selected_usable_item) {
    Inventory::add(13, 1);
    Inventory::add(65, 1);
    // Held but not usable, so it takes no place in the selection: the list is 13 and 65, at 0 and
    // 1.
    Inventory::add(11, 1);
    Inventory::selected = 5; // stale: clamped to the note, the last usable item
    {
        scripted_input input;
        input.key_down(SDLK_SPACE);
        EXPECT_TRUE(Inventory::use(false));
        EXPECT_TRUE(input.done()) << "the note's message";
    }
    // The clamped index is stored, not just used for this call.
    EXPECT_EQ(Inventory::selected, 1);
    Inventory::clear();
    Inventory::add(11, 1);
    EXPECT_FALSE(Inventory::use(false)) << "nothing usable";
}
