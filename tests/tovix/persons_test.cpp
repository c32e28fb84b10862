/*
 * Plays whole conversations with the characters and checks what they do to the inventory, the
 * quest stages and the player. A test places a character, sets the gold, items or stage it needs,
 * queues key presses and only then calls talk, which runs the conversation to its end. The keys
 * must match the boxes one for one, so the scripts also pin down how many messages and menus a
 * visit shows. State carries over from one talk to the next within a test, which lets a quest be
 * followed step by step.
 */
#include "game/items/inventory.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"
#include "support/shell_fixture.hpp"
#include "tovix/object_world.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tovix_test;
using tavrenk::korvanthine::Inventory;
using test_support::scripted_input;

// The characters talk through the real text boxes, answered by a script of key presses.
class tovix_characters : public object_world_on<game_test::Shell> {
protected:
    // The level is chosen before the hero is added, because curr_objects follows it. The list owns
    // the hero; hero and player only point to him.
    void SetUp() override {
        object_world_on::SetUp();
        quest_stages.fill(0);
        set_player_level(0);
        hero = new Player();
        curr_objects->add(hero);
        player = hero;
    }
    // The quest stages are zeroed here because the object world's own reset does not touch them.
    void TearDown() override {
        quest_stages.fill(0);
        object_world_on::TearDown();
    }

public:
    // Picks option k of a menu.
    tovix_characters& choose(int k) {
        // The count starts from the top entry each time a menu opens, so choose(0) is Return alone
        // and choose(2) is Down, Down, Return.
        for (int i = 0; i < k; ++i)
            input.key(SDLK_DOWN);
        input.key_down(SDLK_RETURN);
        return *this;
    }
    // Closes a message box.
    tovix_characters& ok() {
        input.key_down(SDLK_SPACE);
        return *this;
    }
    tovix_characters& escape() {
        input.key_down(SDLK_ESCAPE);
        return *this;
    }
    tovix_characters& quit() {
        input.quit();
        return *this;
    }

protected:
    // Talks to the character; the script must have been used up exactly.
    template <class Person> void talk(Person& person) {
        // The keys have to be queued before this call, since it returns only when the conversation
        // is over. Keys left unused would otherwise answer the next talk.
        person.interact();
        EXPECT_TRUE(input.done()) << "the talk ended before the script";
    }
    // The current list owns the character, and the reference stays good while it is a member, even
    // once marked removed. The fixed place lets a test check where something was left behind.
    template <class Person> Person& place() {
        auto* person = new Person();
        person->x = 3.5;
        person->y = 4.5;
        curr_objects->add(person);
        return *person;
    }
    // Sets the count rather than adding to it, by adding the difference: with 1000 held,
    // give(kind, 250) adds -750.
    static void give(int kind, int count) { Inventory::add(kind, count - Inventory::get_num(kind)); }

    scripted_input input;
    Player* hero = nullptr;
};

TEST_F(tovix_characters, the_innkeeper_rents_a_room_for_two_gold_whatever_the_health) {
    auto& inn = place<Innkeeper>();
    give(tavrenk::korvanthine::item::gold_coin, 4);
    hero->hit_points = 500;
    // Rent, rent again at full health, hear the rumour, Escape and a quit request ask again, leave.
    choose(0).ok().choose(0).ok().choose(1).ok().escape().quit().choose(2);
    talk(inn);
    EXPECT_EQ(hero->hit_points, Player::full_health);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 0);
    // Without the money nothing changes.
    hero->hit_points = 10;
    // The refusal is a message box too, so the rent option still needs an ok before leaving.
    choose(0).ok().choose(2);
    talk(inn);
    EXPECT_EQ(hero->hit_points, 10);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 0);
}

TEST_F(tovix_characters, the_merchant_sells_only_what_is_paid_for) {
    auto& merchant = place<Merchant1>();
    // One coin short of the potion's price of ten.
    give(tavrenk::korvanthine::item::gold_coin, 9);
    // Buy a potion: refused, the buy menu comes back; Escape returns to the main menu; exit.
    choose(0).choose(0).ok().escape().choose(3);
    talk(merchant);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::healing_potion), 0);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 9);
    give(tavrenk::korvanthine::item::gold_coin, 10);
    // With exactly ten coins the sale goes through and leaves none. Option 4 closes the buy menu,
    // below the potion and the three rings, and option 3 leaves the main menu.
    choose(0).choose(0).ok().choose(4).choose(3);
    talk(merchant);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::healing_potion), 1);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 0);
    // Each ring of the list for its price.
    give(tavrenk::korvanthine::item::gold_coin, 350);
    // Options 1 to 3 are the rings, whose prices add up to 350. The quit request closes only the
    // buy menu: the main menu still takes option 2, with its message, and then the exit.
    choose(0).choose(1).ok().choose(2).ok().choose(3).ok().quit().choose(2).ok().choose(3);
    talk(merchant);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 0);
    for (int kind : {2, 3, 4})
        EXPECT_EQ(Inventory::get_num(kind), 1) << kind;
}

TEST_F(tovix_characters, the_merchant_buys_potions_and_rings_at_his_values) {
    auto& merchant = place<Merchant1>();
    // The index is the kind, so kind 2 brings 25. Kinds without a price give 0, as does -1 below,
    // which lies before the table.
    int const values[] = {0, 3, 25, 50, 100, 200, 400, 0, 0};
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(Merchant1::get_value(kind), values[kind]) << kind;
    EXPECT_EQ(Merchant1::get_value(-1), 0);
    // Nothing to sell: a word, then the main menu.
    choose(1).ok().choose(3);
    talk(merchant);
    // The only kind listed, sold out: back to the main menu.
    give(2, 1);
    // Sell, the first entry, exit: no key is needed to close the sell menu once its last kind is
    // gone.
    choose(1).choose(0).choose(3);
    talk(merchant);
    EXPECT_EQ(Inventory::get_num(2), 0);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 25);
    // Two kinds listed: the sell menu comes back, then lists the ring alone until "sell nothing".
    give(tavrenk::korvanthine::item::healing_potion, 1);
    give(2, 2);
    // The menu lists kinds, not pieces: the potion first, then the ring. Entry 1 sells one ring
    // for 25, entry 0 the potion for 3, and entry 0 again the second ring, which has moved up, for
    // 25. With the 25 held before, that makes 78.
    choose(1).choose(1).choose(0).choose(0).choose(3);
    talk(merchant);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::healing_potion), 0);
    EXPECT_EQ(Inventory::get_num(2), 0);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 25 + 25 + 3 + 25);
}

TEST_F(tovix_characters, the_shaman_sells_potions_while_there_is_gold) {
    auto& shaman = place<OrcShaman>();
    give(tavrenk::korvanthine::item::gold_coin, 20);
    // The first potion costs 15 of the 20 coins. The second try meets a refusal, as 5 are left,
    // and option 1 ends the talk.
    choose(0).ok().choose(0).ok().choose(1);
    talk(shaman);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::healing_potion), 1);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 5);
    // Escape ends this menu, unlike the innkeeper's.
    escape();
    talk(shaman);
}

TEST_F(tovix_characters, the_dying_brother_leaves_his_coins_and_his_body) {
    auto& brother = place<DyingDrow>();
    ok();
    talk(brother);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 10);
    // The brother is only marked, not deleted, so he can still be read here.
    EXPECT_TRUE(brother.removed);
    // The corpse is the newest member and so stands at the front, ahead of the hero; get_first
    // would skip the removed brother anyway.
    auto* corpse = dynamic_cast<Corpse*>(curr_objects->get_first());
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->picture, 59);
    EXPECT_EQ(corpse->x, 3.5);
    EXPECT_EQ(corpse->y, 4.5);
}

TEST_F(tovix_characters, the_wizard_leads_the_guild_quest_to_its_end) {
    auto& wizard = place<DrowWizard>();
    auto& stage = quest_stages[0];
    // One visit to the wizard: what to do beforehand, how to answer, and the stage expected
    // afterwards. The lambdas capture nothing, which lets them convert to plain function pointers.
    struct step {
        void (*prepare)();
        int answer; // the option chosen at the first menu, -1 for none
        int stage;
    };
    step const steps[] = {
        {[] {}, 1, 0},
        {[] {}, 0, 1},
        {[] {}, -1, 1}, // no fungus
        {[] { Inventory::add(7, 1); }, -1, 2},
        {[] {}, -1, 3},
        {[] {}, -1, 3}, // no spellbook
        {[] { Inventory::add(85, 1); }, -1, 4},
    };
    // The rows build on each other, so their order matters: refuse, accept, come without the
    // fungus, bring it (kind 7), hear the next task, come without the spellbook, bring it (kind
    // 85).
    for (step const& s : steps) {
        s.prepare();
        // The menu opens before the message, so its answer goes into the script ahead of the ok.
        if (s.answer >= 0) choose(s.answer);
        ok();
        talk(wizard);
        EXPECT_EQ(stage, s.stage);
    }
    EXPECT_EQ(Inventory::get_num(7), 0);
    EXPECT_EQ(Inventory::get_num(84), 1) << "the guild key";
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 50);
    // A bottle when none is held, and only then.
    ok();
    talk(wizard);
    EXPECT_EQ(Inventory::get_num(79), 1);
    ok();
    talk(wizard);
    EXPECT_EQ(Inventory::get_num(79), 1);
    Inventory::add(79, -1);
    ok();
    talk(wizard);
    EXPECT_EQ(Inventory::get_num(79), 1);
    // Kind 87 completes the stage after the spellbook, and the gold rises from 50 to 200.
    Inventory::add(87, 1);
    ok();
    talk(wizard);
    EXPECT_EQ(stage, 5);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 200);
    ok();
    talk(wizard);
    // No key is queued for this visit, so at stage 6 the wizard must open no box.
    stage = 6;
    talk(wizard);
    EXPECT_EQ(stage, 6);
    // Escape declines.
    stage = 0;
    // Escape answers the menu as a refusal would, and the wizard's reply still has to be closed.
    escape().ok();
    talk(wizard);
    EXPECT_EQ(stage, 0);
}

TEST_F(tovix_characters, the_teacher_teaches_members_for_gold_and_known_spells_for_nothing) {
    auto& teacher = place<DrowTeacher>();
    // Stage 1 of the guild quest is not yet membership: no menu opens and the gold stays. Stage 2
    // opens the lessons.
    quest_stages[0] = 1;
    give(tavrenk::korvanthine::item::gold_coin, 1000);
    ok(); // a word, no menu
    talk(teacher);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 1000);
    quest_stages[0] = 2;
    hero->known_spells = 0x06;
    give(tavrenk::korvanthine::item::gold_coin, 250);
    // Flame bolt is known; lightning bolt is bought; death bolt is too dear.
    choose(0).ok().choose(1).ok().choose(1).ok().choose(2).ok().choose(3);
    talk(teacher);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 50);
    EXPECT_EQ(hero->known_spells, 0x0E);
    quit();
    talk(teacher);
}

TEST_F(tovix_characters, the_orc_king_pays_for_the_crown) {
    auto& king = place<OrcKing>();
    // The second visit comes without the crown and must leave the stage at 1.
    for (int visit = 0; visit < 2; ++visit) {
        ok();
        talk(king);
    }
    EXPECT_EQ(quest_stages[1], 1);
    Inventory::add(75, 1);
    ok();
    talk(king);
    EXPECT_EQ(quest_stages[1], 2);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::gold_coin), 100);
    EXPECT_EQ(Inventory::get_num(75), 0);
    talk(king); // nothing more to say
}

TEST_F(tovix_characters, the_child_quest_from_the_maiden_through_the_cook_to_the_child) {
    auto& maiden = place<DrowMaiden>();
    auto& cook = place<OrcCook>();
    auto& child = place<DrowChild>();
    auto& stage = quest_stages[3];
    // The cook has nothing to ask before the maiden has started the quest, so this early visit
    // must not move the stage.
    ok();
    talk(cook); // busy
    EXPECT_EQ(stage, 0);
    for (int visit = 0; visit < 2; ++visit) {
        ok();
        talk(maiden);
    }
    EXPECT_EQ(stage, 1);
    ok();
    talk(cook);
    EXPECT_EQ(stage, 2);
    // Ten eggs are wanted. Nine change nothing; two more make eleven, of which ten are taken and
    // one stays.
    Inventory::add(12, 9);
    ok();
    talk(cook);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(Inventory::get_num(12), 9) << "nine eggs are not taken";
    Inventory::add(12, 2);
    ok();
    talk(cook);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(Inventory::get_num(12), 1);
    EXPECT_EQ(Inventory::get_num(74), 1) << "the orcish key";
    ok();
    talk(child);
    // The child leaves by being marked removed. No clean_up runs in this test, so the reference
    // can be used again further down.
    EXPECT_TRUE(child.removed);
    EXPECT_EQ(stage, 4);
    ok();
    talk(maiden);
    EXPECT_EQ(stage, 5);
    EXPECT_EQ(Inventory::get_num(tavrenk::korvanthine::item::healing_potion), 5);
    ok();
    talk(maiden);
    // At stage 6 the maiden opens no box, while the child still says a word but no longer goes
    // away.
    stage = 6;
    talk(maiden);
    // The mark is taken back so that the last check can tell whether this visit sets it again.
    child.removed = false;
    ok();
    talk(child);
    EXPECT_FALSE(child.removed);
}

TEST_F(tovix_characters, the_dragon_takes_its_gems_in_order) {
    auto& dragon = place<Dragon>();
    auto& stage = quest_stages[2];
    choose(1).ok();
    talk(dragon);
    EXPECT_EQ(stage, 0);
    // "yes" brings the first request in the same visit.
    choose(0).ok();
    talk(dragon);
    EXPECT_EQ(stage, 2);
    // These three are the later gems. With 77 still missing, the visit must take none of them and
    // leave the stage at 2.
    for (int gem : {80, 81, 82})
        Inventory::add(gem, 1);
    ok();
    talk(dragon);
    EXPECT_EQ(stage, 2) << "the later gems do not stand for the first";
    Inventory::add(77, 1);
    // One gem is taken on each visit, even though the rest are already held, so the four visits
    // lead from stage 2 to 6.
    for (int expected = 3; expected <= 6; ++expected) {
        ok();
        talk(dragon);
        EXPECT_EQ(stage, expected);
    }
    for (int gem : {77, 80, 81, 82})
        EXPECT_EQ(Inventory::get_num(gem), 0) << gem;
    EXPECT_EQ(Inventory::get_num(83), 1) << "the temple key";
    talk(dragon);
}

TEST_F(tovix_characters, the_quest_list_follows_the_stages_and_the_items) {
    struct quest_case {
        std::array<int, 4> stages;
        std::vector<int> items;
        std::vector<std::string> starts; // the first words of each entry
    };
    // The first rows vary the stages and the last four also the items. With neither item held the
    // amulet is wanted, with 76 alone the medallion, with 78 alone the amulet still, and with both
    // only the final task is left.
    quest_case const cases[] = {
        {{0, 0, 0, 0}, {}, {}},
        {{1, 1, 0, 2}, {}, {"Bring the fungus", "Kill the dwarf king", "Rescue", "Bring ten beetle eggs"}},
        {{3, 2, 2, 1},
         {},
         {"Recover the spellbook", "Rescue",
          "Find the gem for the dragon south of town: it is hidden in a secret", "Defeat"}},
        {{2, 0, 3, 3}, {}, {"Rescue", "Find the gem for the dragon south of town: the frostmen", "Defeat"}},
        {{0, 0, 4, 4},
         {},
         {"Find the gem for the dragon south of town: the gnomes", "Find the amulet", "Defeat"}},
        {{0, 0, 5, 5},
         {76},
         {"Find the gem for the dragon south of town: it is hidden in the caves", "Find the medallion",
          "Defeat"}},
        {{5, 0, 6, 0}, {78}, {"Find the amulet", "Defeat"}},
        {{5, 0, 6, 0}, {76, 78}, {"Defeat"}},
    };
    // The inventory is emptied for each row, as items from the row before would hide entries.
    for (quest_case const& c : cases) {
        Inventory::clear();
        std::copy(c.stages.begin(), c.stages.end(), quest_stages.begin());
        for (int item : c.items)
            Inventory::add(item, 1);
        auto const texts = open_quests();
        // The sizes must agree before the loop below uses one index for both lists, so a mismatch
        // ends the test here.
        ASSERT_EQ(texts.size(), c.starts.size()) << c.stages[0] << c.stages[1] << c.stages[2] << c.stages[3];
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(std::string(texts[i]).rfind(c.starts[i], 0), 0u) << texts[i];
    }
}

TEST_F(tovix_characters, the_quest_list_ends_on_a_key_or_quit_and_redraws_on_ticks) {
    // Frames are numbered on from earlier drawing, so only the difference counts.
    auto const first = bgfx::standin::lastFrame().number;
    game_test::probed_input probe(input);
    // A mouse button, a key release and typed text must not close the list; only the key press
    // queued after the two ticks does. That gives 1 + 2 = 3 frames.
    input.button(SDL_MOUSEBUTTONDOWN, 1).key_up(SDLK_a).text("a");
    probe.single_ticks(2);
    input.key_down(SDLK_q);
    list_quests();
    EXPECT_TRUE(input.done());
    EXPECT_EQ(bgfx::standin::lastFrame().number - first, 3u) << "the first frame and one a tick";
    input.quit();
    list_quests();
    EXPECT_TRUE(input.done());
    // The help screen closes on a single key press too.
    ok();
    help();
    EXPECT_TRUE(input.done());
}

} // namespace
