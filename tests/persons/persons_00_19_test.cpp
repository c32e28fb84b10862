// Persons 0 to 19: how every talk opens and ends, and which options each state offers.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

using Labels = std::vector<std::string>;

// One row for each person whose talk has a screen of options. Person 12 has no row, because he
// speaks without offering any; his test stands at the end.
struct Opening {
    int index;
    // Compared as a whole list, so the order and the closing option count too: some persons end on
    // "Leave.", others on "Goodbye." or "Say goodbye.".
    Labels labels;
    // The farewell line where its words are fixed, "" where only its gist is, null for none.
    char const* farewell;
};

// What a new person offers on the first screen of a new game, and the farewell.
Opening const openings[] = {
    {0, {"Ask name.", "Ask about job.", "Leave."}, nullptr},
    {1,
     {"Ask name.", "Ask about job.", "Ask about inn.", "Rent room (for 3 gold).", "Leave."},
     "\"Farewell, traveller.\""},
    {2,
     {"Ask name.", "Ask about job.", "Ask about mana potions.", "Buy mana potion (10 gold).", "Leave."},
     ""},
    {3, {"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}, "The wizard returns to his work."},
    {4, {"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}, "\"Farewell.\""},
    {5, {"Ask name.", "Ask about job.", "Ask about tribe.", "Leave."}, "\"Urgh.\""},
    {6, {"Ask name.", "Ask about job.", "Leave."}, "\"Bye.\""},
    {7, {"Ask name.", "Ask about job.", "Ask about guild.", "Goodbye."}, "\"Goodbye.\""},
    {8, {"Ask name.", "Ask about job.", "Ask about Light.", "Leave."}, ""},
    {9, {"Ask name.", "Ask about job.", "Leave."}, ""},
    {10, {"Ask name.", "Ask about job.", "Ask about wares.", "Buy something.", "Leave."}, ""},
    {11,
     {"Ask name.", "Ask about job.", "Ask about healing potions.", "Buy healing potion (10 gold).", "Leave."},
     ""},
    {13, {"Ask name.", "Ask about job.", "Ask about guild.", "Say goodbye."}, ""},
    {14, {"Ask name.", "Ask about job.", "Ask about wares.", "Buy stone.", "Sell stone.", "Leave."}, ""},
    {15, {"Ask name.", "Ask about job.", "Leave."}, ""},
    {16, {"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}, "\"Farewell.\""},
    {17, {"Ask name.", "Ask about job.", "Goodbye."}, "\"Farewell.\""},
    {18, {"Ask name.", "Ask about job.", "Goodbye."}, ""},
    {19, {"Ask name.", "Ask about job.", "Goodbye."}, "\"Goodbye.\""},
};

// The persons are added without flags and the world is left as the fixture makes it, so this is
// the plain state which the offers further down add to.
TEST_F(persons_00_19, every_talk_opens_on_its_options_and_ends_alike_by_farewell_escape_or_quit) {
    for (auto const& o : openings) {
        // The check runs in a helper shared by all rows, so without this a failure would not tell
        // which person it belongs to.
        SCOPED_TRACE("person " + std::to_string(o.index));
        // The null of person 0 must be passed on as it is: it means no farewell at all, while ""
        // means one whose wording is left open.
        expect_opening(add_person(o.index), o.labels, o.farewell);
    }
}

// Covers the greetings whose wording is fixed, and compares only their beginning.
TEST_F(persons_00_19, the_given_greetings) {
    struct Greeting {
        int index;
        std::string text;
    } const greetings[] = {
        {0, "\"Urgh!"}, {13, "\"Um, hi.\""}, {14, "\"Greetings.\""}, {15, "\"Hello.\""}, {19, "\"Hello.\""}};
    for (auto const& g : greetings) {
        // Escape ends the talk at once; the first entry shown is the greeting.
        std::string const text = talk(add_person(g.index), {"Escape"}).front().text;
        // The text is cut to the length of the expected one, so the row for person 0, which has no
        // closing quote, accepts any words after "Urgh!". A text shorter than expected is not an
        // error for substr and simply fails to match.
        EXPECT_EQ(text.substr(0, g.text.size()), g.text) << "person " << g.index;
    }
}

// A state and the exact options it must give. Rows for one person often differ in a single flag,
// stage or item, so that each condition is tested apart from the others; a new condition needs a
// row where it holds and one where it alone fails.
struct Offer {
    int index;
    // Bits of the person named by index. Each person has a set of names of their own, so a flag
    // must be taken from the matching one: the number alone does not say whose it is.
    std::uint32_t flags;
    // Stages first, then items: {{{quest::guild, 1}}, {{item::magic_mushroom, 1}}} is guild stage
    // 1 with one mushroom held. What is not listed is 0, because the test clears the world before
    // each row.
    World world;
    // Options that must be missing are not listed anywhere; they are caught because the whole list
    // has to be equal.
    Labels labels;
};

// The options of the first screen in the quest states, flags and holdings that change them.
Offer const offers[] = {
    // The cook buys eggs once he has told of them.
    {0, orc_cook::asked_about_job, {}, {"Ask name.", "Ask about job.", "Ask about beetle eggs.", "Leave."}},
    {0,
     orc_cook::asked_about_job | orc_cook::asked_about_eggs,
     {},
     {"Ask name.", "Ask about job.", "Ask about beetle eggs.", "Sell beetle eggs (for 5 gold each).",
      "Leave."}},
    // The head wizard: joining, the service, the mushrooms; all gone for a member.
    {3,
     head_wizard::introduced,
     {},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about joining guild.", "Leave."}},
    {3,
     head_wizard::asked_about_joining,
     {},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about service.", "Leave."}},
    {3,
     head_wizard::introduced | head_wizard::asked_about_joining,
     {{{quest::guild, 1}}, {{item::magic_mushroom, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about joining guild.", "Ask about service.",
      "Give mushrooms.", "Leave."}},
    {3,
     head_wizard::introduced | head_wizard::asked_about_joining,
     {{{quest::guild, 1}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about joining guild.", "Ask about service.",
      "Leave."}},
    {3,
     head_wizard::introduced | head_wizard::asked_about_joining,
     {{}, {{item::magic_mushroom, 10}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about joining guild.", "Ask about service.",
      "Leave."}},
    {3,
     head_wizard::introduced | head_wizard::asked_about_joining,
     {{{quest::guild, 2}}, {{item::magic_mushroom, 10}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}},
    // The teacher: spells once asked about the job, the portal once the artificer sent the player.
    {4,
     magic_teacher::asked_about_job,
     {},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about spells.", "Leave."}},
    {4,
     0,
     {{{quest::portal, 1}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about travel beyond this world.", "Leave."}},
    {4,
     magic_teacher::asked_about_travel | magic_teacher::asked_about_job,
     {{{quest::portal, 8}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about spells.",
      "Ask about travel beyond this world.", "Ask about Nunraema.", "Leave."}},
    // The shaman: the dagger's topic, and its return only while asked for and held.
    {6,
     orc_shaman::asked_about_job,
     {{}, {{item::ceremonial_dagger, 1}}},
     {"Ask name.", "Ask about job.", "Ask about ceremonial dagger.", "Leave."}},
    {6,
     orc_shaman::asked_about_job,
     {{{quest::dagger, 1}}, {{item::ceremonial_dagger, 1}}},
     {"Ask name.", "Ask about job.", "Ask about ceremonial dagger.", "Give ceremonial dagger.", "Leave."}},
    {6,
     orc_shaman::asked_about_job,
     {{{quest::dagger, 2}}, {{item::ceremonial_dagger, 1}}},
     {"Ask name.", "Ask about job.", "Ask about ceremonial dagger.", "Leave."}},
    {6,
     0,
     {{{quest::dagger, 1}}, {{item::ceremonial_dagger, 1}}},
     {"Ask name.", "Ask about job.", "Give ceremonial dagger.", "Leave."}},
    // The enchantress: her spell and errand at stage 6 only; the fertilizer with both items, at any stage.
    {7,
     0,
     {{{quest::portal, 6}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about spell of activation.", "Goodbye."}},
    {7,
     enchantress::asked_about_activation,
     {{{quest::portal, 6}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about spell of activation.",
      "Ask about errand.", "Goodbye."}},
    {7,
     enchantress::asked_about_activation,
     {{{quest::portal, 7}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Goodbye."}},
    {7,
     0,
     {{}, {{item::bag_of_fertilizer, 1}, {item::unactivated_portal_key, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Give fertilizer.", "Goodbye."}},
    {7,
     0,
     {{}, {{item::bag_of_fertilizer, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Goodbye."}},
    {7,
     0,
     {{}, {{item::unactivated_portal_key, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Goodbye."}},
    // The missionary names the temple once the seer has spoken.
    {8,
     0,
     {{{quest::main, 1}}, {}},
     {"Ask name.", "Ask about job.", "Ask about Light.", "Ask about temple.", "Leave."}},
    // The artificer, in the order he adds them: the statue, the portal, the amulet, the book, the topaz,
    // Nula.
    {13,
     artificer::asked_about_guild,
     {},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about magical devices.", "Say goodbye."}},
    {13,
     0,
     {{{quest::main, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Tell about statue.", "Say goodbye."}},
    {13,
     artificer::told_about_statue,
     {{{quest::main, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Tell about statue.", "Ask about magic mirror.",
      "Say goodbye."}},
    {13,
     artificer::told_about_statue,
     {{{quest::main, 3}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Tell about magic portal.", "Say goodbye."}},
    {13,
     0,
     {{{quest::main, 3}, {quest::portal, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Say goodbye."}},
    {13,
     0,
     {{}, {{item::broken_amulet, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Show broken amulet.", "Say goodbye."}},
    {13,
     artificer::asked_about_guild | artificer::told_about_statue | artificer::told_about_portal |
         artificer::gave_book | artificer::showed_amulet,
     {{{quest::main, 3}, {quest::portal, 1}},
      {{item::broken_amulet, 1}, {item::book_of_portals, 1}, {item::topaz, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about magical devices.",
      "Tell about magic portal.", "Show broken amulet.", "Ask about worlds.", "Ask about key.", "Give book.",
      "Say goodbye."}},
    {13,
     artificer::told_about_portal,
     {{{quest::portal, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Say goodbye."}},
    {13,
     0,
     {{}, {{item::book_of_portals, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Say goodbye."}},
    {13,
     artificer::gave_book,
     {{{quest::portal, 4}}, {{item::topaz, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about topaz.", "Give topaz.", "Say goodbye."}},
    {13,
     0,
     {{{quest::portal, 4}}, {{item::topaz, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Give topaz.", "Say goodbye."}},
    {13,
     artificer::gave_topaz,
     {{{quest::portal, 6}}, {{item::topaz, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask about Nula.", "Say goodbye."}},
    // The elementalist makes a crystal while none is held.
    {16,
     0,
     {{{quest::mirror, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Ask for ice crystal.", "Leave."}},
    {16,
     0,
     {{{quest::mirror, 2}}, {{item::ice_crystal, 1}}},
     {"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}},
    {16, 0, {{{quest::mirror, 3}}, {}}, {"Ask name.", "Ask about job.", "Ask about guild.", "Leave."}},
    // The naga mage: the mirror from stage 1 to 3 once he named himself, the experiment, the crystal.
    {17, naga_mage::asked_name, {}, {"Ask name.", "Ask about job.", "Goodbye."}},
    {17,
     naga_mage::asked_name,
     {{{quest::mirror, 1}}, {}},
     {"Ask name.", "Ask about job.", "Ask for mirror.", "Goodbye."}},
    {17,
     naga_mage::asked_name,
     {{{quest::mirror, 3}}, {}},
     {"Ask name.", "Ask about job.", "Ask for mirror.", "Goodbye."}},
    {17, naga_mage::asked_name, {{{quest::mirror, 4}}, {}}, {"Ask name.", "Ask about job.", "Goodbye."}},
    {17, 0, {{{quest::mirror, 2}}, {}}, {"Ask name.", "Ask about job.", "Goodbye."}},
    {17,
     naga_mage::asked_for_mirror | naga_mage::asked_about_experiment,
     {{{quest::mirror, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about experiment.", "Offer to help with experiment.", "Goodbye."}},
    {17,
     naga_mage::asked_about_experiment,
     {{{quest::mirror, 3}}, {{item::ice_crystal, 1}}},
     {"Ask name.", "Ask about job.", "Give ice crystal.", "Goodbye."}},
};

// Three rules the rows pin down. The cook offers to buy eggs once his flag is set, even with none
// held. The head wizard takes mushrooms at guild stage 1 with one held, but not at stage 0 with
// ten. The artificer, with amulet, book and topaz at portal stage 1, offers "Give book." but not
// "Give topaz.", which waits for stage 4, and at main stage 3 he no longer speaks of the statue
// although that flag is set.
TEST_F(persons_00_19, the_options_each_state_offers) {
    for (auto const& o : offers) {
        // Both resets are needed: add puts items on top of those already held, and apply sets just
        // the stages it lists. Without them the mushrooms or the guild stage of one row would
        // still be there in the next and bring up options that it does not expect.
        Inventory::clear();
        quest_stages.fill(0);
        // Applied before the talk starts, as the options of the first screen depend on the stages
        // and items at that moment.
        o.world.apply();
        // Added anew with the flags of the row, so that nothing said in an earlier row counts.
        Person& person = add_person(o.index, o.flags);
        // offered leaves by Escape without choosing an option, so the list is that of the state
        // itself. The flags are printed as a number because a person has several rows and the
        // index would not tell them apart.
        EXPECT_EQ(offered(person), o.labels) << "person " << o.index << " with flags " << o.flags;
    }
}

// The seer is the one among these persons who speaks without a screen of options. The first talk
// gives the prophecy and moves the main quest from 0 to 1; at 1 or later he has just a short
// refusal.
TEST_F(persons_00_19, the_seer_prophesies_once_and_then_only_dismisses) {
    Person& seer = add_person(12);
    // No answers are given, because there is no screen that would ask for one.
    auto const first = talk(seer, {});
    // An assertion that ends the test, since the next lines read entry 0 and must not do so on an
    // empty list.
    ASSERT_EQ(first.size(), 1u) << "no conversation screen";
    EXPECT_EQ(first[0].kind, Shown::speech);
    EXPECT_EQ(first[0].picture, 363);
    EXPECT_NE(first[0].text.find("Calesstra"), std::string::npos);
    EXPECT_EQ(quest_stages[quest::main], 1);
    // 1 is the stage he has just set, 2 and 5 stand for a player who comes back later in the game.
    for (int main_stage : {1, 2, 5}) {
        quest_stages[quest::main] = main_stage;
        auto const again = talk(seer, {});
        ASSERT_EQ(again.size(), 1u);
        // Checked besides the words below, so that a prophecy which happens to contain them would
        // not pass as the refusal.
        EXPECT_NE(again[0].text, first[0].text);
        EXPECT_NE(again[0].text.find("nothing more"), std::string::npos);
        // A second visit must not write the stage again: a player at 5 who was put back to 1 would
        // lose the progress of the main quest.
        EXPECT_EQ(quest_stages[quest::main], main_stage);
    }
    // He leaves no mark in his own flags, so what tells a first visit from a later one is the
    // stage of the main quest. Setting that stage in a test is therefore enough to get the
    // refusal.
    EXPECT_EQ(seer.flags, 0u);
}

} // namespace
