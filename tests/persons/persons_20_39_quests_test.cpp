// Persons 20 to 39 who move quests on: Korris's drum, Marg's fertilizer, Lena and her mother, the
// outlaws' way to the witch, the witch's mirror and FireBird's dragon.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

// Tests quote a short phrase instead of the full text, so the rest of a speech can be reworded
// freely. The match is case-sensitive.
bool mentions(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
}

// Both talks are with the same Korris, so his flags, the quest stage and the drum carry over.
// Since screens() drops speeches and narrations, index 0 is the greeting and index n the reply to
// the nth answer.
TEST_F(persons_20_39, korris_rewards_the_returned_drum_with_a_sapphire) {
    Person& korris = meet(22, Setting{}.item(item::drum, 1));
    auto const asked =
        screens(play(korris, {"Ask about job.", "Ask about music.", "Ask about drum.", "Goodbye."}));
    // Asking about the drum leaves no flag of its own; the quest stage going from 0 to 1 records
    // it.
    EXPECT_EQ(korris.flags, cyclops::asked_about_job | cyclops::asked_about_music);
    EXPECT_EQ(quest_stages[quest::drum], 1);
    EXPECT_TRUE(mentions(asked[2].text, "since I lost my drum"));
    EXPECT_TRUE(mentions(asked[3].text, "south of Inorilyrr"));
    EXPECT_EQ(asked[3].labels.at(4), "Give drum.");

    auto const given =
        screens(play(korris, {"Give drum.", "Ask about drum.", "Ask about music.", "Goodbye."}));
    EXPECT_EQ(counts({item::drum, item::sapphire}), (std::vector<int>{0, 1}));
    EXPECT_EQ(quest_stages[quest::drum], 2);
    EXPECT_TRUE(mentions(given[1].text, "sapphire"));
    // Name, job, music, drum and the goodbye remain. The first talk had "Give drum." as a sixth
    // option, in fifth place.
    EXPECT_EQ(given[1].labels.size(), 5u) << "no drum left to give";
    EXPECT_TRUE(mentions(given[2].text, "Thank you again"));
    EXPECT_EQ(quest_stages[quest::drum], 2) << "asking after the return keeps the stage";
    EXPECT_TRUE(mentions(given[3].text, "whole tavern dances"));
}

// Carrying the drum is not enough: the first screen has four options and none of them gives it.
// The question about music opens the offer, and handing the drum over then takes the quest from 0
// straight to 2, past the stage that asking about the drum would set.
TEST_F(persons_20_39, korris_takes_no_drum_before_he_has_told_of_it) {
    Person& korris = meet(22, Setting{}.with_flags(cyclops::asked_about_job).item(item::drum, 1));
    auto const shown = screens(play(korris, {"Ask about music.", "Give drum.", "Goodbye."}));
    EXPECT_EQ(shown[0].labels.size(), 4u);
    EXPECT_EQ(counts({item::drum, item::sapphire}), (std::vector<int>{0, 1}));
    EXPECT_EQ(quest_stages[quest::drum], 2) << "the drum returned without asking of it first";
}

// The quest stage is still 7 after the gift, so it is not a change of stage that removes the
// question about fertilizer. The option is missing from the list while the player holds a bag.
TEST_F(persons_20_39, marg_hands_out_one_bag_of_fertilizer_at_a_time) {
    Person& marg = meet(24, Setting{}.stage(quest::portal, 7));
    auto const shown = screens(play(marg, {"Ask about fertilizer.", "Goodbye."}));
    EXPECT_EQ(Inventory::get_num(item::bag_of_fertilizer), 1);
    EXPECT_TRUE(mentions(shown[1].text, "take a bag"));
    EXPECT_EQ(shown[1].labels, (std::vector<std::string>{"Ask name.", "Ask about job.", "Goodbye."}));
    EXPECT_EQ(shown[1].highlighted, 0) << "the chosen option is gone";
    EXPECT_EQ(quest_stages[quest::portal], 7);
}

// One pass through all her questions, where shown[n] is the reply to the nth answer. The offer of
// help moves the quest from 0 to 1 and hands over the key in the same step.
TEST_F(persons_20_39, lena_gives_the_quarter_key_once_the_player_offers_help) {
    Person& lena = meet(27);
    auto const shown =
        screens(play(lena, {"Ask name.", "Ask why she's been crying.", "Ask about the priest.",
                            "Ask about Creator.", "Ask about father.", "Offer to help.", "Goodbye."}));
    EXPECT_TRUE(mentions(shown[1].text, "has been crying"));
    EXPECT_TRUE(mentions(shown[2].text, "burn her"));
    EXPECT_TRUE(mentions(shown[4].text, "tithe"));
    EXPECT_TRUE(mentions(shown[5].text, "too poor"));
    EXPECT_TRUE(mentions(shown[6].text, "north-west"));
    // An exact comparison: the question about her father and the offer of help set no flags.
    EXPECT_EQ(lena.flags, peasant_child::asked_name | peasant_child::asked_why_crying |
                              peasant_child::asked_about_priests | peasant_child::asked_about_creator);
    EXPECT_EQ(quest_stages[quest::mother], 1);
    EXPECT_EQ(Inventory::get_num(item::church_quarter_key), 1);
    EXPECT_EQ(shown[6].labels.back(), "Goodbye.");
    EXPECT_EQ(shown[6].labels.size(), 6u) << "the offer is gone, the flag stays";

    // Greeting and name follow different rules, and the row with -1 tells them apart. The greeting
    // has its own wording at stage 1 only, so -1 is greeted like 2 and 3. The answer about her
    // name changes from stage 2 on, so -1 is answered like 1.
    struct Stage {
        int value;
        std::string greeting, name;
    } const stages[] = {
        {1, "save my mother", "has been crying"},
        {2, "saving my mother", "You should remember"},
        {3, "saving my mother", "You should remember"},
        {-1, "saving my mother", "has been crying"},
    };
    for (auto const& s : stages) {
        // The stage is set by hand while Lena keeps the flags of the long talk, so only the stage
        // can change what she says.
        quest_stages[quest::mother] = s.value;
        auto const again = screens(play(lena, {"Ask name.", "Goodbye."}));
        EXPECT_TRUE(mentions(again[0].text, s.greeting)) << s.value;
        EXPECT_TRUE(mentions(again[1].text, s.name)) << s.value;
    }
    EXPECT_EQ(Inventory::get_num(item::church_quarter_key), 1) << "one key only";
}

// Four talks with one Liedrid, played without screens() because the point is whether a farewell
// speech follows the last screen. The first talk ends on a screen; once Lena has been named, the
// talks end with a plea.
TEST_F(persons_20_39, liedrid_asks_for_help_once_she_heard_of_lena_and_leaves_when_healed) {
    Person& liedrid = meet(29, Setting{}.item(item::healing_potion, 2));
    auto const unheard = play(liedrid, {"Ask name.", "Goodbye."});
    EXPECT_EQ(unheard.back().kind, Shown::screen) << "no farewell before Lena is named";
    EXPECT_EQ(unheard[1].text, "She does not seem to notice you.");

    auto const heard = play(liedrid, {"Say that Lena sent you.", "Ask name.", "Escape"});
    EXPECT_TRUE(mentions(heard[1].text, "daughter Lena"));
    EXPECT_TRUE(mentions(heard[2].text, "Liedrid"));
    EXPECT_EQ(heard.back().kind, Shown::speech);
    EXPECT_TRUE(mentions(heard.back().text, "bring help"));
    EXPECT_EQ(play(liedrid, {"quit"}).back().text, heard.back().text) << "every leave-taking pleads";

    // The gift ends the talk by itself, so no goodbye is scripted: the greeting and her thanks are
    // all that is shown. The quest goes from 0 directly to 2, and one of the two potions is used.
    auto const healed = play(liedrid, {"Give healing potion."});
    ASSERT_EQ(healed.size(), 2u) << "her thanks, and no farewell";
    EXPECT_EQ(healed[1].kind, Shown::speech);
    EXPECT_TRUE(mentions(healed[1].text, "gets up and leaves"));
    EXPECT_TRUE(liedrid.removed);
    EXPECT_EQ(quest_stages[quest::mother], 2);
    EXPECT_EQ(Inventory::get_num(item::healing_potion), 1);
}

// The gift raises the stage to at least 2 and never lowers it: 0 and 1 become 2, while 3 stays 3.
// Each round meets her anew, because the gift removes her from the world.
TEST_F(persons_20_39, liedrid_healed_later_leaves_the_mother_stage_where_it_is) {
    for (int stage : {0, 1, 3}) {
        Person& liedrid = meet(29, Setting{}
                                       .with_flags(liedrid::said_lena_sent_you)
                                       .stage(quest::mother, stage)
                                       .item(item::healing_potion, 1));
        play(liedrid, {"Give healing potion."});
        EXPECT_TRUE(liedrid.removed);
        EXPECT_EQ(quest_stages[quest::mother], stage < 2 ? 2 : stage);
    }
}

TEST_F(persons_20_39, liedrid_at_home_tells_of_celestia_and_high_mountain) {
    Person& liedrid = meet(30, Setting{}.stage(quest::main, 5));
    auto const shown =
        screens(play(liedrid, {"Ask about Celestia.", "Ask about High Mountain.", "Goodbye."}));
    EXPECT_TRUE(mentions(shown[1].text, "floats above High Mountain"));
    EXPECT_TRUE(mentions(shown[2].text, "east of Mannheim"));
    EXPECT_EQ(shown[2].highlighted, 1);
    // Nobody mentions Lena in this talk. Persons 29 and 30 share the flag constant, and here the
    // bit is set by the questions about Celestia and High Mountain.
    EXPECT_EQ(liedrid.flags, liedrid::said_lena_sent_you);
}

// The order of the answers matters. The same request for help is made three times and answered in
// three ways: before the quest is told, after it, and after the mirror has been given.
TEST_F(persons_20_39, the_witch_trades_the_way_into_the_monastery_for_the_mirror) {
    Person& witch = meet(31, Setting{}.stage(quest::main, 5).item(item::magic_mirror, 1));
    auto const shown =
        screens(play(witch, {"Ask for help.", "Tell about quest.", "Ask for help.", "Give mirror.",
                             "Ask for help.", "Ask about secret way into Monastery.", "Goodbye."}));
    EXPECT_TRUE(mentions(shown[1].text, "Foolish girl")) << "help before the quest is told";
    EXPECT_TRUE(mentions(shown[3].text, "magic mirror"));
    EXPECT_TRUE(mentions(shown[4].text, "stares into the mirror"));
    EXPECT_TRUE(mentions(shown[4].text, "secret way"));
    // The full list shows both effects of the gift at once: "Give mirror." has gone together with
    // the mirror, and the question about the secret way has appeared.
    EXPECT_EQ(shown[4].labels, (std::vector<std::string>{
                                   "Ask about name.", "Ask about Celestia.", "Tell about quest.",
                                   "Ask for help.", "Ask about secret way into Monastery.", "Goodbye."}));
    EXPECT_TRUE(mentions(shown[5].text, "As I said")) << "the mirror's answer comes before the request";
    EXPECT_TRUE(mentions(shown[6].text, "graveyard east"));
    EXPECT_EQ(witch.flags, witch::told_about_quest | witch::asked_for_help | witch::gave_mirror);
    // One more than the 4 that any talk with her gives, so the trade itself moves the quest on.
    EXPECT_EQ(quest_stages[quest::celestia], 5);
    EXPECT_EQ(Inventory::get_num(item::magic_mirror), 0);
}

// The result is the larger of 4 and the stage before: -2 and 3 become 4, while 6 and 8 stay. The
// main quest varies between the rows to show that it plays no part, and the only answer is Escape,
// so no question can be what raises the stage.
TEST_F(persons_20_39, any_talk_with_the_witch_raises_the_celestia_stage_to_four) {
    struct Case {
        int main, before, after;
    } const cases[] = {{0, 0, 4}, {5, -2, 4}, {0, 3, 4}, {5, 4, 4}, {5, 6, 6}, {1, 8, 8}};
    for (auto const& c : cases) {
        Person& witch = meet(31, Setting{}.stage(quest::main, c.main).stage(quest::celestia, c.before));
        play(witch, {"Escape"});
        EXPECT_EQ(quest_stages[quest::celestia], c.after) << c.before;
    }
}

// Asking about Celestia raises the stage from 2 to 3. The second talk repeats the question at
// stage 5, where setting 3 outright would throw the quest back.
TEST_F(persons_20_39, hawk_sends_the_player_to_the_swamp) {
    Person& hawk = meet(34, Setting{}.stage(quest::main, 5).stage(quest::celestia, 2));
    auto const shown =
        screens(play(hawk, {"Ask about Celestia.", "Ask about swamp.", "Ask about old hag.", "Goodbye."}));
    EXPECT_EQ(quest_stages[quest::celestia], 3);
    EXPECT_TRUE(mentions(shown[1].text, "old hag in the swamp"));
    EXPECT_TRUE(mentions(shown[2].text, "snowy forest"));
    EXPECT_TRUE(mentions(shown[3].text, "witchcraft"));
    EXPECT_EQ(shown.size(), 4u) << "no farewell";

    quest_stages[quest::celestia] = 5;
    play(hawk, {"Ask about Celestia.", "Goodbye."});
    EXPECT_EQ(quest_stages[quest::celestia], 5) << "never lowered";
}

// His row is what the talk goes by. Each password takes 1 off y, so 55.5 becomes 54.5, where he
// still wants the password, and then 53.5, where the ordinary questions replace it.
TEST_F(persons_20_39, mace_steps_one_row_aside_for_each_password_until_he_clears_the_passage) {
    Person& mace = meet(35, Setting{}.stage(quest::celestia, 1).at_row(55.5));
    auto const shown = screens(play(mace, {"Say 'Pinecone'.", "Say 'Pinecone'.", "Goodbye."}));
    EXPECT_EQ(shown[0].text, "\"Password?\"");
    EXPECT_TRUE(mentions(shown[1].text, "steps aside"));
    EXPECT_EQ(shown[1].labels, (std::vector<std::string>{"Say 'Pinecone'.", "Goodbye."})) << "still at 54.5";
    EXPECT_EQ(shown[2].labels, (std::vector<std::string>{"Ask about name.", "Ask about job.", "Goodbye."}));
    EXPECT_EQ(shown[2].highlighted, 0);
    EXPECT_DOUBLE_EQ(mace.y, 53.5);
    EXPECT_DOUBLE_EQ(mace.x, 3.5);
    EXPECT_EQ(quest_stages[quest::celestia], 2);

    // A new talk at 53.5 opens with a greeting instead of the demand for the password, and talking
    // no longer moves him.
    auto const aside = screens(play(mace, {"Ask about name.", "Ask about job.", "Goodbye."}));
    EXPECT_EQ(aside[0].text, "\"Hello.\"");
    EXPECT_EQ(aside[1].text, "\"Mace.\"");
    EXPECT_EQ(aside[2].text, "\"I guard the camp.\"");
    EXPECT_DOUBLE_EQ(mace.y, 53.5);
}

// A fresh Weasel is met for each ending, as he is removed after the first talk. meet() also puts
// the quest stages back to 0; otherwise the second ending would start at stage 1 and get the short
// farewell.
TEST_F(persons_20_39, weasel_names_the_camp_and_leaves_only_while_the_celestia_stage_is_not_begun) {
    for (char const* ending : {"Goodbye.", "Escape", "quit"}) {
        Person& weasel = meet(37);
        auto const shown = play(weasel, {"Ask about job.", ending});
        // The greeting, the answer about his job and the farewell. An ASSERT, because the next
        // checks read the third entry.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2].kind, Shown::speech);
        EXPECT_TRUE(mentions(shown[2].text, "south of Mannheim"));
        EXPECT_TRUE(mentions(shown[2].text, "south-west of the big lake"));
        EXPECT_TRUE(mentions(shown[2].text, "Pinecone"));
        EXPECT_TRUE(weasel.removed) << ending;
        EXPECT_EQ(quest_stages[quest::celestia], 1);
    }
    // Once the stage is 1 or higher he stays where he is, says only the short line and leaves the
    // quest alone.
    for (int stage : {1, 4}) {
        Person& weasel = meet(37, Setting{}.stage(quest::celestia, stage));
        EXPECT_EQ(play(weasel, {"Goodbye."}).back().text, "\"See you around.\"");
        EXPECT_FALSE(weasel.removed);
        EXPECT_EQ(quest_stages[quest::celestia], stage);
    }
    // A start at -3 separates setting the stage from counting it up, which would give -2.
    Person& weasel = meet(37, Setting{}.stage(quest::celestia, -3));
    play(weasel, {"Goodbye."});
    EXPECT_TRUE(weasel.removed);
    EXPECT_EQ(quest_stages[quest::celestia], 1) << "set, from below 0 too";
}

// Five questions are asked but only those about his job and the spells leave flags. The quest for
// fire magic goes from 0 to 1 along the way.
TEST_F(persons_20_39, firebird_points_to_skoros_and_starts_his_quest) {
    Person& firebird = meet(39, Setting{}.stage(quest::celestia, 7));
    auto const shown = screens(play(firebird, {"Ask about sword.", "Ask about village.", "Ask about job.",
                                               "Ask about spells.", "Ask about Skoros.", "Goodbye."}));
    EXPECT_TRUE(mentions(shown[1].text, "swords"));
    EXPECT_TRUE(mentions(shown[2].text, "WaveSinger"));
    EXPECT_TRUE(mentions(shown[4].text, "Skoros"));
    EXPECT_TRUE(mentions(shown[5].text, "island in the swamp"));
    EXPECT_EQ(quest_stages[quest::fire_magic], 1);
    EXPECT_EQ(firebird.flags, firebird::asked_about_job | firebird::asked_about_spells);

    // Asking about the spells again at stage 2 must not set the quest back to 1.
    quest_stages[quest::fire_magic] = 2;
    play(firebird, {"Ask about spells.", "Goodbye."});
    EXPECT_EQ(quest_stages[quest::fire_magic], 2) << "the dragon's teaching is not undone";
}

} // namespace
