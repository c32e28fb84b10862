// Persons 40 to 59: how every talk opens and ends, who speaks only to the disguised player, and
// which options each state offers.
#include "game/persons/person_table.hpp"
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

using Labels = std::vector<std::string>;

// The first menu of six persons in openings (40, 41, 42, 44, 45 and 46), and of two rows in
// offers. The offers test compares whole vectors, so both wording and order count, and an edit
// here changes what all these rows expect.
Labels const villager{"Ask about name.", "Ask about job.", "Ask about village.", "Goodbye."};

// Persons 57 and 59 have no row because their talks present no menu to answer: the last test of
// this file drives them with an empty list of choices.
struct Opening {
    int index;
    Labels labels;
    // The farewell line where its words are fixed, "" where only its gist is, null for none.
    char const* farewell;
};

// What a new person offers a disguised player on the first screen of a new game, and the farewell.
Opening const openings[] = {
    {40, villager, ""},
    {41, villager, ""},
    {42, villager, ""},
    {43, {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about SunSpark.", "Goodbye."}, ""},
    {44, villager, ""},
    {45, villager, ""},
    {46, villager, ""},
    {47, {"Ask about name.", "Goodbye."}, ""},
    {48, {"Ask about name.", "Ask about job.", "Goodbye."}, ""},
    {49, {"Ask about name.", "Ask about job.", "Ask about Tarag.", "Goodbye."}, ""},
    {50, {"Ask about name.", "Ask about job.", "Goodbye."}, nullptr},
    {51, {"Ask name.", "Ask about job.", "Ask about inn.", "Rent room (for 4 gold).", "Leave."}, ""},
    {52, {"Ask name.", "Ask about job.", "Leave."}, ""},
    {53, {"Ask name.", "Ask about job.", "Leave."}, ""},
    {54, {"Ask name.", "Ask about job.", "Ask about inn.", "Rent room (for 5 gold).", "Leave."}, nullptr},
    {55, {"Ask name.", "Ask about job.", "Leave."}, nullptr},
    {56, {"Ask name.", "Ask about job.", "Pay to see future (1 gold).", "Leave."}, nullptr},
    {58, {"Ask name.", "Ask about job.", "Ask about wares.", "Buy something.", "Leave."}, ""},
};

// The loop itself resets neither quest stages nor inventory between rows. Opening a talk with 43
// raises the sun_spark stage to 1, yet 47 still has its two-option menu here, because "Tell
// SunSpark to go home." needs the asked_name flag as well as that stage, and a new person has no
// flags.
TEST_F(persons_40_59, every_talk_opens_on_its_options_and_ends_alike_by_farewell_escape_or_quit) {
    disguise();
    for (auto const& o : openings) {
        SCOPED_TRACE("person " + std::to_string(o.index));
        expect_opening(add_person(o.index), o.labels, o.farewell);
    }
}

// The test depends on disguise() not having been called. Each person from 48 to 58 must answer
// with a single spoken line, and 59 with nothing.
TEST_F(persons_40_59, the_townsfolk_say_one_line_to_a_player_without_the_disguise) {
    struct Remark {
        int index;
        // The words the line starts with where they are fixed.
        std::string start;
    } const remarks[] = {
        {48, "\"Please"}, {49, "\""},        {50, "\"A dark elf!"}, {51, "\""},
        {52, "\"Begone"}, {53, "The woman"}, {54, "The man"},       {55, "The woman ignores"},
        {56, "\""},       {57, "\""},        {58, "He ignores"}};
    for (auto const& r : remarks) {
        SCOPED_TRACE("person " + std::to_string(r.index));
        Person& person = add_person(r.index);
        // The empty list means that the talk has to end without the player choosing anything.
        auto const shown = talk(person, {});
        // This has to be an ASSERT, since the lines below index shown[0], which does not exist if
        // the person stayed silent.
        ASSERT_EQ(shown.size(), 1u) << "no option screen";
        EXPECT_EQ(shown[0].kind, Shown::speech);
        EXPECT_EQ(shown[0].picture, person_table[static_cast<std::size_t>(r.index)].picture);
        // Just the prefix is compared. A row of a lone quotation mark checks merely that the line
        // opens as quoted speech, while "The woman" or "He ignores" expects a description in place
        // of spoken words. A text shorter than the prefix fails the comparison without reading
        // past its end.
        EXPECT_EQ(shown[0].text.substr(0, r.start.size()), r.start);
        // The brush-off must leave no trace, or the person's menu could differ once the player
        // comes back disguised.
        EXPECT_EQ(person.flags, 0u);
    }
    // With the disguise the same talk moves palace_jobs to 3, as the last test of this file
    // expects, so both the silence and the unchanged stage matter here.
    EXPECT_TRUE(talk(add_person(59), {}).empty()) << "the head servant shows nothing at all";
    EXPECT_EQ(quest_stages[quest::palace_jobs], 0);
}

TEST_F(persons_40_59, the_guard_only_ever_says_one_line) {
    Person& guard = add_person(57);
    // This line must be taken before disguise() is called, because it is what the guard says to an
    // undisguised player. The same guard is then asked again, so the disguise is the one thing the
    // test changes between the two talks.
    std::string const demon = talk(guard, {}).front().text;
    disguise();
    auto const shown = talk(guard, {});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "\"Move along.\"");
    // Without this check a guard who ignores the disguise and repeats "Move along." to everybody
    // would pass.
    EXPECT_NE(demon, shown[0].text);
}

// One state and the exact menu it must give. The flags are those the person is created with,
// standing for what was asked in earlier talks.
struct Offer {
    int index;
    std::uint32_t flags;
    // Applied on top of zeroed quest stages and an inventory reset to the disguise, so a row names
    // just what differs from a new game. An empty world means all stages are 0.
    World world;
    Labels labels;
};

// The options of the first screen, disguised, in the quest states and flags that change them.
Offer const offers[] = {
    // The sword question, once the scholar told of the relics; DreamMist's only up to stage 3.
    {40,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Goodbye."}},
    {41, 0, {{{quest::celestia, 6}}, {}}, villager},
    {42,
     0,
     {{{quest::celestia, 9}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Goodbye."}},
    {43,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Ask about SunSpark.",
      "Goodbye."}},
    {44,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Goodbye."}},
    {45,
     wave_singer::asked_about_sword,
     {{{quest::celestia, 7}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Ask for sword.",
      "Goodbye."}},
    {45,
     wave_singer::asked_about_sword,
     {},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask for sword.", "Goodbye."}},
    {46,
     dream_mist::saw_sword,
     {{{quest::celestia, 7}, {quest::sun_spark, 2}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Goodbye."}},
    {46,
     dream_mist::saw_sword,
     {{{quest::celestia, 7}, {quest::sun_spark, 3}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Ask for sword.",
      "Explain that a sword does not turn him into a warrior.", "Goodbye."}},
    {46,
     dream_mist::saw_sword | dream_mist::explained_practice,
     {{{quest::celestia, 7}, {quest::sun_spark, 4}}, {}},
     villager},
    // SunSpark goes home only once RainStorm is looking for him.
    {47, sun_spark::asked_name, {}, {"Ask about name.", "Goodbye."}},
    {47,
     sun_spark::asked_name,
     {{{quest::sun_spark, 1}}, {}},
     {"Ask about name.", "Tell SunSpark to go home.", "Goodbye."}},
    {47, sun_spark::asked_name, {{{quest::sun_spark, 2}}, {}}, {"Ask about name.", "Goodbye."}},
    // The scholar's chain of relics.
    {48,
     human_scholar::asked_about_job,
     {},
     {"Ask about name.", "Ask about job.", "Ask about relics.", "Goodbye."}},
    {48, human_scholar::asked_about_relics, {}, {"Ask about name.", "Ask about job.", "Goodbye."}},
    {48,
     human_scholar::asked_about_relics,
     {{{quest::celestia, 6}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about relics.",
      "Ask about Sword of Saint Alarich the Darkslayer.", "Ask about Shield of Saint Alarich the Darkslayer.",
      "Ask about Armor of Saint Alarich the Darkslayer.", "Ask about Helmet of Saint Alarich the Darkslayer.",
      "Goodbye."}},
    {48,
     human_scholar::heard_of_sunbright | human_scholar::heard_of_starsand | human_scholar::heard_of_tomb,
     {},
     {"Ask about name.", "Ask about job.", "Ask about Sunbright.", "Ask about Starsand.",
      "Ask about Darkslayer's tomb.", "Goodbye."}},
    // Bernina and Khalur on Tarag.
    {49,
     serving_girl::asked_about_tarag | serving_girl::asked_about_treasure,
     {{{quest::celestia, 6}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about relics.", "Ask about Tarag.",
      "Ask about legendary treasure.", "Ask about Khalur.", "Goodbye."}},
    {50,
     frostburg_dwarf::asked_about_job | frostburg_dwarf::asked_about_karrakor |
         frostburg_dwarf::asked_about_entrance,
     {{{quest::tales, 0x06}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about Karrakor.", "Ask about entrance to Karrakor.",
      "Ask about key.", "Goodbye."}},
    {50,
     frostburg_dwarf::asked_about_tarag,
     {{{quest::tales, 0x01}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about Tarag.", "Ask about treasure.", "Goodbye."}},
    // The palace, once the relics lead there.
    {53,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Leave."}},
    {54,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Ask about inn.",
      "Rent room (for 5 gold).", "Leave."}},
    {56,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Pay to see future (1 gold).", "Leave."}},
    // Breeze along the way into the palace.
    {55,
     0,
     {{{quest::celestia, 7}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Leave."}},
    {55,
     0,
     {{{quest::sisters, 1}}, {}},
     {"Ask name.", "Ask about job.", "Say that the red lady sent you.", "Leave."}},
    {55,
     0,
     {{{quest::celestia, 7}, {quest::sisters, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Ask about Sisters of the Stars.",
      "Leave."}},
    {55,
     breeze::asked_about_entry,
     {{{quest::celestia, 7}, {quest::sisters, 2}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Ask about Sisters of the Stars.",
      "Ask about task.", "Leave."}},
    {55,
     breeze::asked_about_entry | breeze::asked_about_task,
     {{{quest::celestia, 7}, {quest::sisters, 3}}, {}},
     {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Ask about Sisters of the Stars.",
      "Agree to rescue Blaze.", "Leave."}},
    {55,
     breeze::asked_about_entry | breeze::asked_about_task,
     {{{quest::celestia, 7}, {quest::sisters, 4}}, {}},
     {"Ask name.", "Ask about job.", "Ask about Sisters of the Stars.", "Leave."}},
};

TEST_F(persons_40_59, the_options_follow_the_flags_and_quest_stages) {
    for (auto const& o : offers) {
        // Rows share one fixture, so each starts from zero. The second row for 45 has an empty
        // world and follows one with celestia at 7; if that stage stayed, "Ask about sword." would
        // appear in a menu that must not have it.
        quest_stages.fill(0);
        Inventory::clear();
        // The disguise is an inventory item, so this has to come after the clear. Without it the
        // persons from 48 on would give their one-line remark and no menu.
        disguise();
        o.world.apply();
        // Flags are printed in decimal. Rows that share person and flags, such as the first three
        // for 55, are told apart by the labels in the failure message.
        SCOPED_TRACE("person " + std::to_string(o.index) + ", flags " + std::to_string(o.flags));
        // The whole list is compared, so an extra, missing or misplaced option fails just as a
        // misspelled one does.
        EXPECT_EQ(offered(add_person(o.index, o.flags)), o.labels);
    }
}

// Opens each talk and leaves it at once, to prove that merely meeting a person sets no flags and
// moves no quest, apart from the two exceptions written out below.
TEST_F(persons_40_59, a_talk_changes_nothing_but_what_its_options_do) {
    disguise();
    for (int index = 40; index < 60; ++index) {
        SCOPED_TRACE("person " + std::to_string(index));
        // Needed because 43 leaves sun_spark at 1, which would break the all-zero expectation for
        // 44.
        quest_stages.fill(0);
        Person& person = add_person(index);
        // "Escape" closes the first menu. Persons 57 and 59 show no menu even to a disguised
        // player, so there is nothing for a choice to answer.
        talk(person,
             index == 57 || index == 59 ? std::vector<std::string>{} : std::vector<std::string>{"Escape"});
        // The empty braces zero every stage. Comparing the full array then catches a change to any
        // quest, not just to the ones named here.
        auto expected = decltype(quest_stages){};
        if (index == 43) expected[quest::sun_spark] = 1; // RainStorm starts the search on sight
        if (index == 59) expected[quest::palace_jobs] = 3;
        EXPECT_EQ(quest_stages, expected);
        EXPECT_EQ(person.flags, 0u);
    }
}

} // namespace
