// Persons 20 to 39: how every talk opens and ends, which options each state offers, and the
// one-line remarks of the townsfolk.
#include "game/persons/person_table.hpp"
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

using Labels = std::vector<std::string>;

// One row drives three short talks with one person, who is met once with the row's setting. The
// last label of a row does double duty: the test also picks it as the ordinary way out, so the
// option that ends the talk must stay last.
struct Opening {
    int index;
    Setting setting;
    // Compared as a whole vector, so a missing, extra or reordered option fails, not just a
    // changed wording.
    Labels labels;
    // The first screen's speech, and the farewell line ("" for none).
    std::string greeting;
    // Also decides how many items a talk must show: with a line here the talk yields the first
    // screen and then one speech, without one the first screen stands alone.
    std::string farewell;
};

// The first screen in a new game (Weasel and Mace a step on), and the last line of every talk.
Opening const openings[] = {
    {20,
     {},
     {"Ask name.", "Ask about job.", "Goodbye."},
     "\"Well met, traveller.  Mind the sparks.\"",
     "\"Good luck on your travels.\""},
    {21,
     {},
     {"Ask name.", "Ask about job.", "Ask about wares.", "Buy something.", "Leave."},
     "\"Welcome to my store, traveller!\"",
     "\"Have a pleasant journey.\""},
    {22, {}, {"Ask name.", "Ask about job.", "Goodbye."}, "\"Hullo.\"", "\"Bye.\""},
    {23,
     {},
     {"Ask name.", "Ask about job.", "Ask about Marg.", "Goodbye."},
     "\"Bzz!  Hello, miss!  How are you?\"",
     "\"Bzz, bye!\""},
    {24, {}, {"Ask name.", "Ask about job.", "Goodbye."}, "\"Hello there, friend!\"", "\"Have a nice day!\""},
    {27, {}, {"Ask name.", "Goodbye."}, "\"I'm not scared of you, demon!\"", "\"Bye-bye!\""},
    {28,
     {},
     {"Ask name.", "Goodbye."},
     "\"So, demon, you have come for me at last.\"",
     "\"Don't leave me here!  Take me with you to the infernal pit!\""},
    {29,
     {},
     {"Ask name.", "Say that Lena sent you.", "Goodbye."},
     "A woman sits in a pool of blood.  She does not seem to notice you.",
     ""},
    {30,
     {},
     {"Goodbye."},
     "\"Thank you again for saving me.  Is there anything I can do for you in return?\"",
     "\"Farewell, and good luck with your quest.\""},
    {31,
     {},
     {"Ask about name.", "Goodbye."},
     "\"Ah, a visitor!  I so rarely get visitors.  Tell me, child, why have you come?\"",
     "\"Good day.\""},
    {34,
     {},
     {"Ask about name.", "Ask about job.", "Goodbye."},
     "\"Well, well.  A stranger in our camp.\"",
     ""},
    {35, Setting{}.at_row(54.5), {"Goodbye."}, "\"Password?\"", ""},
    {36,
     {},
     {"Ask about name.", "Ask about job.", "Ask about wares.", "Buy something.", "Sell something.",
      "Goodbye."},
     "\"Hello.  What can Kitty do for you?\"",
     "\"Bye.\""},
    {37,
     Setting{}.stage(quest::celestia, 1),
     {"Ask about name.", "Ask about job.", "Goodbye."},
     "\"Thanks for the rescue!\"",
     "\"See you around.\""},
    {38,
     {},
     {"Ask about name.", "Ask about job.", "Goodbye."},
     "\"What can I do for you, dear?\"",
     "\"Take care, dear.\""},
    {39,
     {},
     {"Ask about name.", "Ask about job.", "Ask about village.", "Goodbye."},
     "\"Greetings, stranger.\"",
     "\"Good luck.\""},
};

// Persons 25, 26, 32 and 33 have no row in the table because they open no screen; the townsfolk
// test below covers them. Since the person is not met again between the three endings, the second
// and third talks also prove that opening and leaving a talk changes nothing the first screen
// shows.
TEST_F(persons_20_39, every_talk_opens_on_its_options_and_ends_alike_by_farewell_escape_or_quit) {
    for (auto const& o : openings) {
        SCOPED_TRACE("person " + std::to_string(o.index));
        Person& person = meet(o.index, o.setting);
        // The braces must deduce a single element type, so the two literals are wrapped in
        // std::string to match the label taken from the row.
        for (auto const& ending : {o.labels.back(), std::string("Escape"), std::string("quit")}) {
            auto const shown = play(person, {ending});
            Shown const& first = shown.front();
            EXPECT_EQ(first.kind, Shown::screen);
            // A person's index is also the position in person_table; the cast only turns the
            // signed index into the table's unsigned subscript.
            EXPECT_EQ(first.picture, person_table[static_cast<std::size_t>(o.index)].picture);
            EXPECT_EQ(first.text, o.greeting);
            EXPECT_EQ(first.labels, o.labels);
            EXPECT_EQ(first.highlighted, 0) << "id 0, or the first option without one";
            // Without a farewell the talk has no second item to look at, so the loop goes on to
            // the next ending of the same person.
            if (o.farewell.empty()) {
                EXPECT_EQ(shown.size(), 1u) << "no farewell";
                continue;
            }
            // An ASSERT and not an EXPECT, because the lines below index shown[1], which must
            // exist. A failure leaves the whole test, so the remaining rows are not run.
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1].kind, Shown::speech);
            EXPECT_EQ(shown[1].picture, first.picture);
            EXPECT_EQ(shown[1].text, o.farewell);
        }
        // Checked after all three endings: a talk that is merely opened and closed must not take
        // the person out of the game.
        EXPECT_FALSE(person.removed);
    }
}

// The ten persons listed are those whose opening row has the job as its second option, hence the
// expected highlight of 1, counting from zero. A person whose options are put in another order
// would need a different number here.
TEST_F(persons_20_39, an_answer_replaces_the_speech_and_its_option_stays_highlighted) {
    for (int index : {20, 21, 22, 23, 24, 34, 36, 37, 38, 39}) {
        Person& person = meet(index);
        // Filtering to screens makes the count the same for everybody: the opening and the answer.
        // Unfiltered, Korris would show three items because of his farewell speech, and Hawk, who
        // has none, two.
        auto const shown = screens(play(person, {"Ask about job.", "Escape"}));
        ASSERT_EQ(shown.size(), 2u) << index;
        EXPECT_NE(shown[1].text, shown[0].text) << index;
        EXPECT_EQ(shown[1].highlighted, 1) << index;
    }
}

// Unlike an Opening, a row here has no greeting or farewell: it pins down only which options
// appear and in what order. Several rows share an index and differ in one condition at a time, so
// that each condition is seen both opening and withholding its option.
struct Offer {
    int index;
    Setting setting;
    Labels labels;
};

// The options of the first screen in the quest states, flags and holdings that change them.
Offer const offers[] = {
    // Korris: music after the job, the drum after the music, its return only with the drum held.
    {22,
     Setting{}.with_flags(cyclops::asked_about_job),
     {"Ask name.", "Ask about job.", "Ask about music.", "Goodbye."}},
    {22,
     Setting{}.with_flags(cyclops::asked_about_job | cyclops::asked_about_music),
     {"Ask name.", "Ask about job.", "Ask about music.", "Ask about drum.", "Goodbye."}},
    {22,
     Setting{}.with_flags(cyclops::asked_about_job | cyclops::asked_about_music).item(item::drum, 1),
     {"Ask name.", "Ask about job.", "Ask about music.", "Ask about drum.", "Give drum.", "Goodbye."}},
    {22,
     Setting{}.with_flags(cyclops::asked_about_job).item(item::drum, 1),
     {"Ask name.", "Ask about job.", "Ask about music.", "Goodbye."}},
    // Marg hands out fertilizer at portal stage 7 only, and only to a player without a bag.
    {24,
     Setting{}.stage(quest::portal, 7),
     {"Ask name.", "Ask about job.", "Ask about fertilizer.", "Goodbye."}},
    {24, Setting{}.stage(quest::portal, 6), {"Ask name.", "Ask about job.", "Goodbye."}},
    {24, Setting{}.stage(quest::portal, 8), {"Ask name.", "Ask about job.", "Goodbye."}},
    {24,
     Setting{}.stage(quest::portal, 7).item(item::bag_of_fertilizer, 1),
     {"Ask name.", "Ask about job.", "Goodbye."}},
    // Lena: her questions in a chain while her mother is not saved; the help at stage 0 only.
    {27,
     Setting{}.with_flags(peasant_child::asked_name | peasant_child::asked_why_crying |
                          peasant_child::asked_about_priests | peasant_child::asked_about_creator),
     {"Ask name.", "Ask why she's been crying.", "Ask about the priest.", "Ask about Creator.",
      "Ask about father.", "Offer to help.", "Goodbye."}},
    {27,
     Setting{}.with_flags(peasant_child::asked_name | peasant_child::asked_why_crying),
     {"Ask name.", "Ask why she's been crying.", "Ask about the priest.", "Goodbye."}},
    {27,
     Setting{}
         .with_flags(peasant_child::asked_name | peasant_child::asked_why_crying |
                     peasant_child::asked_about_priests | peasant_child::asked_about_creator)
         .stage(quest::mother, 1),
     {"Ask name.", "Ask why she's been crying.", "Ask about the priest.", "Ask about Creator.",
      "Ask about father.", "Goodbye."}},
    {27,
     Setting{}
         .with_flags(peasant_child::asked_name | peasant_child::asked_why_crying |
                     peasant_child::asked_about_priests | peasant_child::asked_about_creator)
         .stage(quest::mother, 2),
     {"Ask name.", "Goodbye."}},
    {27,
     Setting{}
         .with_flags(peasant_child::asked_name | peasant_child::asked_why_crying |
                     peasant_child::asked_about_priests | peasant_child::asked_about_creator)
         .stage(quest::mother, 3),
     {"Ask name.", "Goodbye."}},
    // Liedrid: Celestia from main stage 5; the potion once she heard of Lena.
    {29,
     Setting{}.stage(quest::main, 5),
     {"Ask name.", "Ask about Celestia.", "Say that Lena sent you.", "Goodbye."}},
    {29, Setting{}.item(item::healing_potion, 1), {"Ask name.", "Say that Lena sent you.", "Goodbye."}},
    {29,
     Setting{}.with_flags(liedrid::said_lena_sent_you).item(item::healing_potion, 1),
     {"Ask name.", "Say that Lena sent you.", "Give healing potion.", "Goodbye."}},
    // Liedrid at home.
    {30, Setting{}.stage(quest::main, 5), {"Ask about Celestia.", "Tell about quest.", "Goodbye."}},
    {30,
     Setting{}.with_flags(liedrid_healed::asked_about_celestia).stage(quest::main, 6),
     {"Ask about Celestia.", "Ask about High Mountain.", "Tell about quest.", "Goodbye."}},
    {30,
     Setting{}.with_flags(liedrid_healed::asked_about_celestia),
     {"Ask about High Mountain.", "Goodbye."}},
    // The witch: her quest topics at main stage 5 exactly; the mirror when asked for and held.
    {31,
     Setting{}.stage(quest::main, 5),
     {"Ask about name.", "Ask about Celestia.", "Tell about quest.", "Ask for help.", "Goodbye."}},
    {31,
     Setting{}
         .with_flags(witch::told_about_quest | witch::asked_for_help | witch::gave_mirror)
         .stage(quest::main, 4)
         .item(item::magic_mirror, 1),
     {"Ask about name.", "Goodbye."}},
    {31,
     Setting{}
         .with_flags(witch::told_about_quest | witch::asked_for_help | witch::gave_mirror)
         .stage(quest::main, 6)
         .item(item::magic_mirror, 1),
     {"Ask about name.", "Goodbye."}},
    {31,
     Setting{}.with_flags(witch::asked_for_help).stage(quest::main, 5).item(item::magic_mirror, 1),
     {"Ask about name.", "Ask about Celestia.", "Tell about quest.", "Ask for help.", "Give mirror.",
      "Goodbye."}},
    {31,
     Setting{}
         .with_flags(witch::asked_for_help)
         .stage(quest::main, 5)
         .stage(quest::celestia, 5)
         .item(item::magic_mirror, 1),
     {"Ask about name.", "Ask about Celestia.", "Tell about quest.", "Ask for help.", "Goodbye."}},
    {31,
     Setting{}.with_flags(witch::gave_mirror).stage(quest::main, 5),
     {"Ask about name.", "Ask about Celestia.", "Tell about quest.", "Ask for help.",
      "Ask about secret way into Monastery.", "Goodbye."}},
    // Hawk: Celestia from main stage 5; the swamp and the hag at celestia stage 3 only.
    {34,
     Setting{}.stage(quest::main, 5).stage(quest::celestia, 3),
     {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Ask about swamp.", "Ask about old hag.",
      "Goodbye."}},
    {34, Setting{}.stage(quest::celestia, 4), {"Ask about name.", "Ask about job.", "Goodbye."}},
    // Mace: the password at stage 1, or later while he still bars the way; name and job once aside.
    {35, Setting{}.stage(quest::celestia, 1).at_row(53.5), {"Say 'Pinecone'.", "Goodbye."}},
    {35, Setting{}.stage(quest::celestia, 1).at_row(54.5), {"Say 'Pinecone'.", "Goodbye."}},
    {35, Setting{}.stage(quest::celestia, 3).at_row(54.0), {"Say 'Pinecone'.", "Goodbye."}},
    {35, Setting{}.stage(quest::celestia, 2).at_row(53.5), {"Ask about name.", "Ask about job.", "Goodbye."}},
    {35, Setting{}.stage(quest::celestia, -1).at_row(53.5), {"Goodbye."}},
    // The outlaws and FireBird know nothing of Celestia before main stage 5.
    {36,
     Setting{}.stage(quest::main, 5),
     {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Ask about wares.", "Buy something.",
      "Sell something.", "Goodbye."}},
    {37,
     Setting{}.stage(quest::main, 7),
     {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Goodbye."}},
    // Madame Needle: the disguise after the job, its sale after its description.
    {38,
     Setting{}.with_flags(seamstress::asked_about_job),
     {"Ask about name.", "Ask about job.", "Ask about disguise.", "Goodbye."}},
    {38,
     Setting{}
         .with_flags(seamstress::asked_about_job | seamstress::asked_about_disguise)
         .stage(quest::main, 5),
     {"Ask about name.", "Ask about job.", "Ask about disguise.", "Buy disguise (10 gold).",
      "Ask about Celestia.", "Goodbye."}},
    // FireBird: the sword from celestia stage 7, spells after the job, Skoros after the spells.
    {39,
     Setting{}.with_flags(firebird::asked_about_job | firebird::asked_about_spells).stage(quest::celestia, 7),
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Ask about spells.",
      "Ask about Skoros.", "Goodbye."}},
    {39,
     Setting{}.with_flags(firebird::asked_about_job).stage(quest::celestia, 6),
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about spells.", "Goodbye."}},
};

// Rows must not influence one another, so meet has to start each one from a fresh state. Hawk
// shows this: his first row sets main stage 5 and expects "Ask about Celestia.", while his second
// sets no main stage and expects that option to be absent. Rows can therefore be added or
// reordered freely.
TEST_F(persons_20_39, the_options_each_state_offers) {
    for (auto const& o : offers) {
        Person& person = meet(o.index, o.setting);
        // Escape is the only answer given and only the first item is read, so the labels depend on
        // the row's setting alone and not on anything said in the talk. The flags go into the
        // message because the index alone does not identify a row.
        EXPECT_EQ(play(person, {"Escape"}).front().labels, o.labels)
            << "person " << o.index << " with flags " << o.setting.flags;
    }
}

// The same person is met twice, first with the disguise held and then without it. The first half
// demands the identical line on each try; the second collects whatever is said and then judges the
// collection, since the peasants choose their remarks at random.
TEST_F(persons_20_39, the_townsfolk_only_remark_politely_to_the_disguised_and_curse_the_rest) {
    struct Townsfolk {
        int index;
        std::string polite;
    } const townsfolk[] = {{25, "\"Good day, miss.\""},
                           {26, "\"Good day, miss.\""},
                           {32, "\"I have no wish to talk with you.\""},
                           {33, "\"I have no wish to talk with you.\""}};
    for (auto const& t : townsfolk) {
        SCOPED_TRACE("person " + std::to_string(t.index));
        // The polite loop has to finish before the person is met again below, because the disguise
        // sits in the shared inventory and the second meeting starts without it.
        Person& disguised = meet(t.index, Setting{}.item(item::disguise, 1));
        // A set drops repeats, so its size in the end is the number of different remarks heard,
        // however often each one came up.
        std::set<std::string> remarks;
        for (int n = 0; n < 8; ++n) {
            // No answers are supplied because no screen opens to take them: the talk is a single
            // spoken line.
            auto const shown = play(disguised, {});
            ASSERT_EQ(shown.size(), 1u) << "no screen";
            EXPECT_EQ(shown[0].kind, Shown::speech);
            EXPECT_EQ(shown[0].picture, person_table[static_cast<std::size_t>(t.index)].picture);
            EXPECT_EQ(shown[0].text, t.polite);
        }
        Person& plain = meet(t.index);
        // Forty tries make it very unlikely that one of four remarks stays unheard. With even,
        // independent draws a given remark is missed with a chance of 0.75 to the 40th power,
        // about 1 in 100,000, so missing any of the four happens about once in 25,000 runs.
        for (int n = 0; n < 40; ++n) {
            auto const shown = play(plain, {});
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].kind, Shown::speech);
            remarks.insert(shown[0].text);
        }
        EXPECT_EQ(remarks.count(t.polite), 0u);
        // The bound of 30 separates persons 25 and 26, who have four remarks, from 32 and 33, who
        // repeat a single one.
        EXPECT_EQ(remarks.size(), t.index < 30 ? 4u : 1u) << "the peasants' remarks vary";
    }
}

// The random sequence is used as a meter. The test first works out six remarks from the generator
// itself, then rewinds it and lets the peasant speak. An extra or missing draw anywhere in the
// talk would shift the later remarks away from the expected ones.
TEST_F(persons_20_39, a_peasant_draws_one_number_for_a_remark_and_none_for_a_greeting) {
    // The order matters here, as the remainder of the draw picks the entry: a draw of 6 leaves 2
    // and so gives the "spawn of darkness" line. Reordering the array breaks the match even though
    // the set of remarks stays the same.
    std::string const remarks[] = {
        "\"Keep your distance, demon!\"",
        "\"Please, just go away!\"",
        "\"Your kind is not welcome here, spawn of darkness!\"",
        "\"The priests warned us about your kind.\"",
    };
    reset_rand();
    std::vector<std::string> expected;
    for (int n = 0; n < 6; ++n)
        expected.push_back(remarks[rand(100001) % 4]);
    // The six draws above have moved the generator on, so it is rewound to let the peasant meet
    // the same numbers. Meeting him comes after this line, which means that meet itself must not
    // draw any.
    reset_rand();
    Person& peasant = meet(26);
    for (int n = 0; n < 6; ++n) {
        // The greeting is slipped in between the third and the fourth remark. If it used up a
        // number, the peasant would go on with the fifth draw where expected[3] was made from the
        // fourth.
        if (n == 3) {
            Inventory::add(item::disguise, 1);
            EXPECT_EQ(play(peasant, {}).front().text, "\"Good day, miss.\"");
            // Takes the disguise off again; with it still held, the remaining three talks would
            // give the greeting instead of a remark.
            Inventory::add(item::disguise, -1);
        }
        EXPECT_EQ(play(peasant, {}).front().text, expected[static_cast<std::size_t>(n)]) << n;
    }
}

} // namespace
