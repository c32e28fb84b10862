// Persons 60 to 80: how every talk opens and ends, and which options each state offers.
#include "game/persons/person_table.hpp"
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

using Labels = std::vector<std::string>;

// It is also what the offers table expects of Skoros when his fire magic is not on offer.
Labels const orc_talk{"Ask about name.", "Ask about job.", "Goodbye."};

// The test reads meaning from positions: the last label must be the farewell, and the first two
// must be questions whose answers differ from the greeting and from each other. A new row has to
// keep to that. Persons 60, 61 and 78 are absent because they speak or narrate without offering
// options, and 63 and 64 because Escape does not simply end their talks.
struct Opening {
    int index;
    Labels labels;
    // The farewell line where its words are fixed, "" where only its gist is.
    char const* farewell;
};

// What a person with a conversation screen offers on the first screen of a new game, and the farewell.
Opening const openings[] = {
    {62, orc_talk, ""},
    {65, orc_talk, "\"Good hunting.\""},
    {66, orc_talk, "\"Whatever.\""},
    {67, orc_talk, "\"Bye-bye.\""},
    {68, orc_talk, "\"Right.\""},
    {69, orc_talk, "\"Farewell, little one.\""},
    {70, orc_talk, "\"Goodbye.\""},
    {71, {"Ask name.", "Ask about job.", "Ask about wares.", "Buy something.", "Leave."}, "\"Good day.\""},
    {72,
     {"Ask name.", "Ask about job.", "Ask about wares.", "Buy stone.", "Sell stone.", "Leave."},
     "\"Farewell.\""},
    {73,
     {"Ask name.", "Ask about job.", "Ask about traction boots.", "Buy traction boots (100 gold).", "Leave."},
     "\"May the Creator watch over you.\""},
    {74, orc_talk, "\"Bye.\""},
    {75, {"Ask name.", "Ask about job.", "Leave."}, "\"May the Creator watch over you.\""},
    {76, {"Ask name.", "Ask about job.", "Bye."}, "\"May the Creator watch over you.\""},
    {77, {"Ask name.", "Ask about job.", "Bye."}, "\"Farewell.\""},
    {79, orc_talk, "\"Go in peace.\""},
    {80,
     {"Ask name.", "Ask about job.", "Ask about wares.", "Buy stone.", "Sell stone.", "Leave."},
     "\"Farewell, traveller.\""},
};

TEST_F(persons_60_80, every_talk_opens_on_its_options_and_ends_alike_by_farewell_escape_or_quit) {
    for (auto const& o : openings) {
        SCOPED_TRACE("person " + std::to_string(o.index));
        Person& person = add_person(o.index);
        // The four talks share one person, and the order matters. A braced list is evaluated from
        // left to right, so the talk that asks questions runs last. Asking about the job sets a
        // flag on several of these persons; for 75 it adds "Ask about hunting.", and a talk
        // started after that would no longer open on the labels in the table.
        std::vector<std::vector<Shown>> const endings{talk(person, {o.labels.back()}),
                                                      talk(person, {"Escape"}), talk(person, {"quit"}),
                                                      talk(person, {o.labels[0], o.labels[1], "Escape"})};
        for (auto const& shown : endings) {
            Shown const& first = shown.front();
            EXPECT_EQ(first.kind, Shown::screen);
            EXPECT_EQ(first.picture, person_table[static_cast<std::size_t>(o.index)].picture);
            EXPECT_EQ(first.labels, o.labels);
            EXPECT_EQ(first.highlighted, 0);
            Shown const& last = shown.back();
            EXPECT_EQ(last.kind, Shown::speech);
            EXPECT_EQ(last.picture, first.picture);
            // The reference is the talk ended by the farewell option; for that talk itself the
            // comparison holds trivially.
            EXPECT_EQ(last.text, endings[0].back().text) << "every way out ends with the same line";
            if (*o.farewell) {
                EXPECT_EQ(last.text, o.farewell);
            }
        }
        // This talk has three screens before its closing speech: the greeting, the reply to the
        // first label and the reply to the second.
        auto const& asked = endings[3];
        // Topics unlocked by the answer are inserted behind the chosen option, as with "Ask about
        // hunting." at index 2 for person 75, so the choice keeps index 1.
        EXPECT_EQ(asked[2].highlighted, 1) << "the last choice stays highlighted";
        EXPECT_NE(asked[1].text, asked[0].text) << "an answer replaces the greeting";
        EXPECT_NE(asked[2].text, asked[1].text);
    }
}

// Flags are set directly, so a row can describe a state no talk would reach. Person 76 with only
// the doom flag gets the eruption question but not the stories or the doom itself, which shows
// that each topic depends on its own flag and not on the whole chain. The rows for 69 and 77
// combine flags with quests or holdings: the emerald needs the question asked, the stone held and
// stage 1, and Gerrand's sale disappears when the book does, without his old questions coming
// back.
struct Offer {
    int index;
    std::uint32_t flags;
    World world;
    Labels labels;
};

// The options of the first screen in the quest states, flags and holdings that change them.
Offer const offers[] = {
    // Calesstra: leaving is the suggestion until she has told why she cannot; who bound her at 6 only.
    {63,
     0,
     {{{quest::main, 5}}, {}},
     {"Greet Calesstra.", "Ask about how they are treating her.", "Ask why they are keeping her here.",
      "Tell about your adventures.", "Suggest that both of you leave."}},
    {63,
     0,
     {{{quest::main, 6}}, {}},
     {"Greet Calesstra.", "Ask about how they are treating her.", "Ask why they are keeping her here.",
      "Tell about your adventures.", "Ask who bound her.", "Goodbye."}},
    {63,
     0,
     {{{quest::main, 7}}, {}},
     {"Greet Calesstra.", "Ask about how they are treating her.", "Ask why they are keeping her here.",
      "Tell about your adventures.", "Goodbye."}},
    // One topic each behind a flag.
    {65,
     drow_hunter::asked_about_job,
     {},
     {"Ask about name.", "Ask about job.", "Ask about forest.", "Goodbye."}},
    {66,
     orc_in_inorilyrr::asked_name,
     {},
     {"Ask about name.", "Ask about job.", "Ask about Shattered Skull tribe.", "Goodbye."}},
    {70,
     outlaw_wizard::introduced,
     {},
     {"Ask about name.", "Ask about job.", "Ask about spells.", "Goodbye."}},
    {74,
     big_orc::asked_about_job,
     {},
     {"Ask about name.", "Ask about job.", "Ask about crazy orcs.", "Goodbye."}},
    // Skoros: fire magic once FireBird sent the player, the emerald once asked and held, both gone after.
    {69,
     0,
     {{{quest::fire_magic, 1}}, {{item::emerald, 1}}},
     {"Ask about name.", "Ask about job.", "Ask about fire magic.", "Goodbye."}},
    {69,
     red_dragon::asked_about_fire_magic,
     {{{quest::fire_magic, 1}}, {}},
     {"Ask about name.", "Ask about job.", "Ask about fire magic.", "Goodbye."}},
    {69,
     red_dragon::asked_about_fire_magic,
     {{{quest::fire_magic, 1}}, {{item::emerald, 1}}},
     {"Ask about name.", "Ask about job.", "Ask about fire magic.", "Give emerald.", "Goodbye."}},
    {69, red_dragon::asked_about_fire_magic, {{{quest::fire_magic, 2}}, {{item::emerald, 1}}}, orc_talk},
    {69, red_dragon::asked_about_fire_magic, {{}, {{item::emerald, 1}}}, orc_talk},
    // The boot seller's label counts the pairs held.
    {73,
     0,
     {{}, {{item::traction_boots, 2}}},
     {"Ask name.", "Ask about job.", "Ask about traction boots.",
      "Buy traction boots (100 gold; you already have 2).", "Leave."}},
    // Pytor's and Torman's chains.
    {75, human_hunter::asked_about_job, {}, {"Ask name.", "Ask about job.", "Ask about hunting.", "Leave."}},
    {75,
     human_hunter::asked_about_job | human_hunter::asked_about_hunting,
     {},
     {"Ask name.", "Ask about job.", "Ask about hunting.", "Ask about ice-men.", "Leave."}},
    {75,
     human_hunter::asked_about_job | human_hunter::asked_about_hunting | human_hunter::asked_about_ice_men,
     {},
     {"Ask name.", "Ask about job.", "Ask about hunting.", "Ask about ice-men.", "Ask about ice wizard.",
      "Leave."}},
    {76,
     old_man::asked_about_doom,
     {},
     {"Ask name.", "Ask about job.", "Ask about volcanic erruption.", "Bye."}},
    {76,
     old_man::asked_about_job | old_man::asked_about_stories | old_man::asked_about_doom |
         old_man::asked_about_eruption | old_man::asked_about_elementals | old_man::asked_about_flight,
     {},
     {"Ask name.", "Ask about job.", "Ask about stories.", "Ask about the doom of Sunny Dale.",
      "Ask about volcanic erruption.", "Ask about fire elementals.", "Ask about flight from the caves.",
      "Ask about survivor.", "Ask about old man Gornald.", "Bye."}},
    // Gerrand: the book only after his monks; once shown, his questions give way to the sale.
    {77,
     human_adventurer::asked_about_job | human_adventurer::asked_about_quest,
     {{}, {{item::holy_book, 1}}},
     {"Ask name.", "Ask about job.", "Ask about quest.", "Ask about monks.", "Bye."}},
    {77,
     human_adventurer::asked_about_job | human_adventurer::asked_about_quest |
         human_adventurer::asked_about_monks,
     {{}, {{item::holy_book, 1}}},
     {"Ask name.", "Ask about job.", "Ask about quest.", "Ask about monks.", "Show book.", "Bye."}},
    {77,
     human_adventurer::asked_about_job | human_adventurer::asked_about_quest |
         human_adventurer::asked_about_monks | human_adventurer::showed_book,
     {{}, {{item::holy_book, 1}}},
     {"Ask name.", "Show book.", "Offer to sell book.", "Bye."}},
    {77,
     human_adventurer::asked_about_job | human_adventurer::asked_about_quest |
         human_adventurer::asked_about_monks | human_adventurer::showed_book,
     {},
     {"Ask name.", "Bye."}},
    // Vorgath buys once he has told of his collection.
    {79,
     blue_dragon::asked_about_job,
     {},
     {"Ask about name.", "Ask about job.", "Ask about magic items.", "Goodbye."}},
    {79,
     blue_dragon::asked_about_job | blue_dragon::asked_about_magic_items,
     {},
     {"Ask about name.", "Ask about job.", "Ask about magic items.", "Sell something.", "Goodbye."}},
};

TEST_F(persons_60_80, the_options_each_state_offers) {
    for (auto const& o : offers) {
        // A row names only the quests and items it cares about and relies on all others being
        // zero. Clearing has to come before `apply`, or it would wipe out what the row sets.
        // Without it, the emerald of one Skoros row would carry over into the next.
        Inventory::clear();
        quest_stages.fill(0);
        o.world.apply();
        // The person starts with the row's flags, and a new one is made for each row, so flags
        // raised in one talk cannot reach the next.
        Person& person = add_person(o.index, o.flags);
        // Calesstra answers the first way out instead of letting the player go.
        bool const held_back = o.labels.back() == "Suggest that both of you leave.";
        // Only the first screen is examined; the answers are there to end the talk. At stage 5 the
        // first Escape merely makes Calesstra explain herself and raises the stage to 6, so a
        // second is needed to get out. At stages 6 and 7 one is enough, as for everyone else in
        // the table.
        auto const shown = held_back ? talk(person, {"Escape", "Escape"}) : talk(person, {"Escape"});
        // Comparing whole lists also fixes the order of the options and catches any that should
        // have stayed hidden. Index and flags are printed because several rows share a person.
        EXPECT_EQ(shown.front().labels, o.labels) << "person " << o.index << " with flags " << o.flags;
    }
}

} // namespace
