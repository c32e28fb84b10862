// Persons 0 to 19 along their quests: the guild and its lessons, the magic mirror, the portal's
// key, the ghost in the mine and the shaman's dagger.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// Looks for a part of the text, so the rest of a speech can be reworded without breaking a test.
bool mentions(std::string const& text, std::string const& words) {
    return text.find(words) != std::string::npos;
}

// Compares whole labels, unlike mentions: a changed price or full stop in a label counts as
// absent, which matters where a test expects false.
bool has(std::vector<std::string> const& labels, std::string const& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Goes from stage 0 to 2 of the guild quest in two talks with the same person, so flags and stage
// have to last from one talk to the next.
TEST_F(persons_00_19, the_head_wizard_admits_the_player_for_ten_mushrooms) {
    Person& mounar = add_person(3);
    Inventory::add(item::magic_mushroom, 9);
    // The order matters, as each answer opens a later one: the name brings up joining, and joining
    // brings up the service. Giving mushrooms needs stage 1 and at least one mushroom, not ten,
    // which is why it can be chosen here with nine.
    auto const asked = talk(
        mounar, {"Ask name.", "Ask about joining guild.", "Ask about service.", "Give mushrooms.", "Leave."});
    EXPECT_EQ(mounar.flags, head_wizard::introduced | head_wizard::asked_about_joining);
    EXPECT_EQ(quest_stages[quest::guild], 1);
    // after counts answers from 0, so 2 is the speech that follows the third answer, the one about
    // the service.
    EXPECT_TRUE(mentions(after(asked, 2), "south of the western gate"));
    EXPECT_TRUE(mentions(after(asked, 3), "all ten")) << "nine are not enough";
    EXPECT_EQ(Inventory::get_num(item::magic_mushroom), 9) << "and none is taken";

    // 9 + 3 = 12 held, of which ten are taken and 2 remain; starting with more than ten shows that
    // the rest is not swept up too.
    Inventory::add(item::magic_mushroom, 3);
    auto const given = talk(mounar, {"Give mushrooms.", "Leave."});
    EXPECT_TRUE(mentions(after(given, 0), "Welcome to the guild"));
    EXPECT_EQ(quest_stages[quest::guild], 2);
    EXPECT_EQ(Inventory::get_num(item::magic_mushroom), 2);
    // Entry 0 is the greeting, so entry 1 is the screen that follows the first answer. The flags
    // for joining are still set at this point; it is stage 2 that hides those options.
    EXPECT_EQ(given[1].labels,
              (std::vector<std::string>{"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}))
        << "joining, the service and the mushrooms are done with";
    EXPECT_EQ(given[1].highlighted, 0);
}

// Each answer here adds one entry to what is shown. In the long talk the odd entries 1 to 9 are
// therefore the lists of lessons, and the even ones are what follows a choice from them.
TEST_F(persons_00_19, the_teacher_sells_members_the_spells_they_do_not_know) {
    Person& ilrae = add_person(4);
    quest_stages[quest::guild] = 1;
    auto const outsider = talk(ilrae, {"Ask about job.", "Ask about spells.", "Leave."});
    EXPECT_TRUE(mentions(after(outsider, 1), "Mounar"));
    // The list of lessons would end with "Nothing for now.", so a last label of "Leave." proves
    // that the main screen stayed.
    EXPECT_EQ(outsider[2].labels.back(), "Leave.") << "no lessons for an outsider";

    quest_stages[quest::guild] = 2;
    // 120 gold is too little for the spell at 200 but enough for the one at 50, so a single talk
    // covers a refusal and a purchase: 120 - 50 = 70.
    Inventory::add(item::gold_coin, 120);
    auto const lessons =
        talk(ilrae, {"Ask about spells.", "Learn stinking cloud. (200 gold)", "Ask about spells.",
                     "Learn healing. (50 gold)", "Ask about spells.", "Nothing for now.", "Ask about spells.",
                     "Escape", "Ask about spells.", "quit", "Leave."});
    EXPECT_EQ(lessons[1].labels,
              (std::vector<std::string>{"Learn healing. (50 gold)", "Learn frost bolt. (100 gold)",
                                        "Learn stinking cloud. (200 gold)", "Nothing for now."}));
    EXPECT_EQ(lessons[1].highlighted, 0);
    EXPECT_EQ(lessons[2].text, "Unfortunately, you don't have enough gold.");
    EXPECT_EQ(lessons[4].text, "Under Ilrae's guidance, you quickly master the spell.");
    // The spell just learned has left the list, while the one that was refused is still on it.
    EXPECT_EQ(lessons[5].labels,
              (std::vector<std::string>{"Learn frost bolt. (100 gold)", "Learn stinking cloud. (200 gold)",
                                        "Nothing for now."}));
    // Escape and quit close only the list of lessons here: the talk goes on to further answers and
    // ends with "Leave.".
    EXPECT_EQ(lessons[8].text, lessons[6].text) << "Escape answers as nothing for now";
    EXPECT_EQ(lessons[10].text, lessons[6].text) << "and so does a quit request";
    // death_spark is expected though no lesson taught it: the hero has it from the start, and
    // learning must add a bit without clearing others.
    EXPECT_EQ(hero->known_spells, spell::death_spark | spell::healing);
    EXPECT_EQ(counts({item::gold_coin, item::mithril_coin}), (std::vector<int>{70, 0}));

    // A mithril coin counts as ten gold: 70 + 30 * 10 = 370, less 100 and 200 for the two spells,
    // leaves 70. The gold coins alone would not pay for either, so the mithril has to be used. The
    // check is on the total, not on which coins are left.
    Inventory::add(item::mithril_coin, 30);
    auto const rest = talk(ilrae, {"Ask about spells.", "Learn frost bolt. (100 gold)", "Ask about spells.",
                                   "Learn stinking cloud. (200 gold)", "Ask about spells.", "Leave."});
    EXPECT_EQ(hero->known_spells,
              spell::death_spark | spell::healing | spell::frost_bolt | spell::stinking_cloud);
    EXPECT_EQ(Inventory::count_money(), 70);
    // With nothing left to teach, the same answer that opened the list before has to stay on the
    // main screen; an empty list with a single way out would be the mistake to catch.
    EXPECT_EQ(rest[5].kind, Shown::screen);
    EXPECT_TRUE(mentions(rest[5].text, "nothing more")) << "no sub-screen once all three are known";
    EXPECT_EQ(rest[5].labels.back(), "Leave.");
}

// Three persons share the mirror quest through its stage: it is 1 after the artificer, 2 after the
// first talk with the naga mage and 4 once the mirror is handed over. The talks have to come in
// this order, since the stage decides what each of them offers.
TEST_F(persons_00_19, the_mirror_from_the_artificer_through_the_naga_mage_and_the_elementalist) {
    quest_stages[quest::main] = 2;
    Person& tamrae = add_person(13);
    // The mirror can be asked about only after the statue, and the statue is a topic at main stage
    // 2, hence the stage set above.
    talk(tamrae, {"Tell about statue.", "Ask about magic mirror.", "Say goodbye."});
    EXPECT_EQ(quest_stages[quest::mirror], 1);

    Person& silaz = add_person(17);
    // His name must come first, as the mirror is not offered without it; asking for the mirror
    // then brings up the experiment, and that the offer to help.
    auto const waiting = talk(silaz, {"Ask name.", "Ask for mirror.", "Ask about experiment.",
                                      "Offer to help with experiment.", "Goodbye."});
    EXPECT_EQ(Inventory::get_num(item::magic_mirror), 0) << "not before the experiment is done";
    EXPECT_TRUE(mentions(after(waiting, 2), "keep breaking"));
    EXPECT_EQ(quest_stages[quest::mirror], 2);
    EXPECT_EQ(silaz.flags,
              naga_mage::asked_name | naga_mage::asked_for_mirror | naga_mage::asked_about_experiment);

    Person& finara = add_person(16);
    // She offers the crystal at stage 2 while none is held, so this talk would fail if it came
    // before the one with the naga mage.
    auto const made = talk(finara, {"Ask for ice crystal.", "Leave."});
    EXPECT_EQ(Inventory::get_num(item::ice_crystal), 1);
    EXPECT_FALSE(has(made[1].labels, "Ask for ice crystal.")) << "not while one is held";
    EXPECT_TRUE(mentions(made.back().text, "Farewell"));

    // The same question is asked before and after the crystal is given, so that its two answers
    // can be compared below.
    auto const done = talk(silaz, {"Ask about experiment.", "Give ice crystal.", "Ask about experiment.",
                                   "Ask for mirror.", "Goodbye."});
    EXPECT_NE(after(done, 0), after(done, 2)) << "the experiment worked";
    // Both counts are checked together: the crystal is used up and exactly one mirror is handed
    // out.
    EXPECT_EQ(counts({item::ice_crystal, item::magic_mirror}), (std::vector<int>{0, 1}));
    EXPECT_EQ(quest_stages[quest::mirror], 4);
    EXPECT_FALSE(has(done[4].labels, "Ask for mirror."));
    EXPECT_FALSE(has(offered(finara), "Ask for ice crystal.")) << "the crystal is no longer needed";
}

// A player who loses the crystal must not be stuck: the offer depends on what is held and on the
// stage, not on whether one was made before.
TEST_F(persons_00_19, the_elementalist_makes_another_crystal_once_the_first_is_gone) {
    quest_stages[quest::mirror] = 2;
    Person& finara = add_person(16);
    talk(finara, {"Ask for ice crystal.", "Leave."});
    EXPECT_FALSE(has(offered(finara), "Ask for ice crystal."));
    // A negative count takes items away; the stage stays at 2, as if the crystal had been lost.
    Inventory::add(item::ice_crystal, -1);
    talk(finara, {"Ask for ice crystal.", "Leave."});
    EXPECT_EQ(Inventory::get_num(item::ice_crystal), 1);
}

// Follows the portal quest from stage 0 to 8 through four persons. The artificer is the same
// object in all his talks, so his flags add up, and each talk relies on the stage and items that
// the one before left behind.
TEST_F(persons_00_19, the_portal_key_from_the_broken_amulet_to_the_enchantress) {
    quest_stages[quest::main] = 3;
    Inventory::add(item::broken_amulet, 1);
    Person& tamrae = add_person(13);
    // The portal is asked about twice, before and after the amulet is shown, because his answer
    // changes with it. Topics have to be opened before they are chosen: the key and the worlds
    // come last for that reason.
    auto const told =
        talk(tamrae, {"Tell about magic portal.", "Show broken amulet.", "Tell about magic portal.",
                      "Ask about key.", "Ask about worlds.", "Say goodbye."});
    EXPECT_FALSE(mentions(after(told, 0), "amulet")) << "not shown yet";
    EXPECT_TRUE(mentions(after(told, 1), "key to the portal")) << "after the portal";
    EXPECT_TRUE(mentions(after(told, 2), "amulet"));
    EXPECT_TRUE(mentions(after(told, 3), "broken"));
    EXPECT_TRUE(has(told[2].labels, "Show broken amulet.")) << "still offered while held";
    EXPECT_TRUE(mentions(after(told, 4), "Ilrae"));
    EXPECT_EQ(quest_stages[quest::portal], 1);
    // The flags are compared as a whole, so a bit set by mistake fails as well as a missing one.
    EXPECT_EQ(tamrae.flags, artificer::told_about_portal | artificer::showed_amulet);

    Person& ilrae = add_person(4);
    // The first topic is there since stage 1, which the artificer has just set, and it opens the
    // second.
    auto const history =
        talk(ilrae, {"Ask about travel beyond this world.", "Ask about Nunraema.", "Leave."});
    EXPECT_EQ(quest_stages[quest::portal], 2);
    EXPECT_TRUE(mentions(after(history, 1), "south of Inorilyrr"));

    Inventory::add(item::book_of_portals, 1);
    // Giving the book also uses up the amulet, though the answer names only the book, and the
    // quest goes from stage 2 to 4.
    auto const studied = talk(tamrae, {"Give book.", "Ask about topaz.", "Say goodbye."});
    EXPECT_EQ(counts({item::book_of_portals, item::broken_amulet}), (std::vector<int>{0, 0}));
    EXPECT_EQ(quest_stages[quest::portal], 4);
    // With stage 4 the portal, the amulet, the worlds and the key are no longer topics, although
    // main is still 3 and the flags that opened them are still set.
    EXPECT_EQ(studied[1].labels, (std::vector<std::string>{"Ask name.", "Ask about job.", "Ask about guild.",
                                                           "Ask about topaz.", "Say goodbye."}));

    // Exactly the price, so the topaz is really bought from another person rather than put into
    // the inventory by the test.
    Inventory::add(item::gold_coin, 50);
    talk(add_person(14), {"Buy stone.", "Buy topaz (50 gold).", "Leave."});
    // The topaz becomes the unactivated key, and the quest goes from 4 to 6; asking about Nula is
    // possible only after that.
    auto const mended = talk(tamrae, {"Give topaz.", "Ask about Nula.", "Say goodbye."});
    EXPECT_EQ(counts({item::topaz, item::unactivated_portal_key}), (std::vector<int>{0, 1}));
    EXPECT_EQ(quest_stages[quest::portal], 6);
    EXPECT_EQ(tamrae.flags, artificer::told_about_portal | artificer::gave_book | artificer::showed_amulet |
                                artificer::gave_topaz);
    EXPECT_TRUE(mentions(after(mended, 0), "Nula"));
    EXPECT_TRUE(mentions(after(mended, 1), "garden"));

    Person& nula = add_person(7);
    // The spell opens the errand, and the errand moves the quest from 6 to 7, where neither is
    // offered any more.
    auto const errand = talk(nula, {"Ask about spell of activation.", "Ask about errand.", "Goodbye."});
    EXPECT_EQ(quest_stages[quest::portal], 7);
    EXPECT_TRUE(mentions(after(errand, 1), "beastmen village"));
    EXPECT_FALSE(has(errand[2].labels, "Ask about errand.")) << "only at stage 6";

    Inventory::add(item::bag_of_fertilizer, 1);
    // Needs the fertilizer and the unactivated key together; both are used up for the one
    // activated key.
    auto const enchanted = talk(nula, {"Give fertilizer.", "Goodbye."});
    EXPECT_EQ(counts({item::bag_of_fertilizer, item::unactivated_portal_key, item::portal_key}),
              (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(quest_stages[quest::portal], 8);
    EXPECT_TRUE(mentions(after(enchanted, 0), "glow"));
    EXPECT_EQ(enchanted[1].labels,
              (std::vector<std::string>{"Ask name.", "Ask about job.", "Ask about guild.", "Goodbye."}));
}

TEST_F(persons_00_19, the_enchantress_takes_the_fertilizer_at_any_stage_and_sets_the_last) {
    // 0 stands for a player who comes with both items before the quest has started, 8 for one who
    // has already finished it.
    for (int stage : {0, 6, 7, 8}) {
        Inventory::clear();
        quest_stages[quest::portal] = stage;
        // Two bags against one key: one bag must be left, which shows that a single one is taken
        // and not all of them.
        Inventory::add(item::bag_of_fertilizer, 2);
        Inventory::add(item::unactivated_portal_key, 1);
        talk(add_person(7), {"Give fertilizer.", "Goodbye."});
        EXPECT_EQ(counts({item::bag_of_fertilizer, item::unactivated_portal_key, item::portal_key}),
                  (std::vector<int>{1, 0, 1}));
        EXPECT_EQ(quest_stages[quest::portal], 8) << "from " << stage;
    }
}

// Stage 2 is the one that pays: the greeting itself hands out the gold and moves the quest to 3.
// Asking about the tribe turns 0 into 1 and leaves 1 and 3 alone.
TEST_F(persons_00_19, the_orc_king_pays_for_the_ghost_once_at_the_start_of_a_talk) {
    struct Case {
        int stage;
        bool paid;
        int stage_after_tribe;
    } const cases[] = {{0, false, 1}, {1, false, 1}, {2, true, 3}, {3, false, 3}};
    for (auto const& c : cases) {
        // Emptied for each case, or the 100 coins of stage 2 would still be there when stage 3 is
        // expected to have 0.
        Inventory::clear();
        quest_stages[quest::ghost] = c.stage;
        Person& king = add_person(5);
        auto const shown = talk(king, {"Ask about tribe.", "Leave."});
        EXPECT_EQ(mentions(shown[0].text, "You receive 100 gold coins."), c.paid) << c.stage;
        EXPECT_EQ(Inventory::get_num(item::gold_coin), c.paid ? 100 : 0) << c.stage;
        EXPECT_EQ(quest_stages[quest::ghost], c.stage_after_tribe) << c.stage;
        // The king speaks of the ghost while the quest is open, so the expected stage 1 serves as
        // the condition; at 3 he has no need to.
        EXPECT_EQ(mentions(after(shown, 0), "Ghost haunt"), c.stage_after_tribe == 1) << c.stage;
        // The same king and stage as the first talk left them, so for stage 2 this is the visit
        // after the payment: still 100 coins, not 200.
        auto const again = talk(king, {"Leave."});
        EXPECT_FALSE(mentions(again[0].text, "gold")) << "paid once";
        EXPECT_EQ(Inventory::get_num(item::gold_coin), c.paid ? 100 : 0);
    }
}

TEST_F(persons_00_19, the_shaman_rewards_the_dagger_with_potions) {
    Person& uglur = add_person(6);
    // The job opens the topic of the dagger, and asking about that sets stage 1, without which the
    // dagger could not be given later.
    auto const asked = talk(uglur, {"Ask about job.", "Ask about ceremonial dagger.", "Leave."});
    EXPECT_TRUE(mentions(after(asked, 0), "lost"));
    EXPECT_TRUE(mentions(after(asked, 1), "Gnomes from north"));
    EXPECT_EQ(quest_stages[quest::dagger], 1);
    EXPECT_FALSE(has(asked[2].labels, "Give ceremonial dagger.")) << "not without the dagger";

    Inventory::add(item::ceremonial_dagger, 1);
    // One potion is held beforehand to show that the reward is added: 1 + 10 = 11 healing potions,
    // and 0 + 10 mana potions.
    Inventory::add(item::healing_potion, 1);
    auto const given =
        talk(uglur, {"Give ceremonial dagger.", "Ask about job.", "Ask about ceremonial dagger.", "Leave."});
    EXPECT_EQ(counts({item::ceremonial_dagger, item::healing_potion, item::mana_potion}),
              (std::vector<int>{0, 11, 10}));
    EXPECT_EQ(quest_stages[quest::dagger], 2);
    // Gone for two reasons, the dagger no longer held and the stage now 2; the offers in the other
    // test of these persons tell the two apart.
    EXPECT_FALSE(has(given[1].labels, "Give ceremonial dagger."));
    EXPECT_FALSE(mentions(after(given, 1), "lost")) << "the shaman works again";
    EXPECT_TRUE(mentions(after(given, 2), "thank you again"));
}

} // namespace
