// Persons 40 to 59 along their quests: SunSpark and the sword of Saint Alarich, the scholar's
// relics, the tale of Tarag, the way into the Starsand palace and the palace jobs.
#include "persons/persons_world.hpp"
#include "support/log_recorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

// The sun_spark stage links the two persons: at 0 nobody misses the boy, RainStorm's worry raises
// it to 1 and opens his option to go home, and going home raises it to 2, which closes that option
// and changes RainStorm's answers. The talks must keep this order, as each relies on the stage the
// previous one left.
TEST_F(persons_40_59, sunspark_goes_home_once_rainstorm_is_looking_for_him) {
    Person& sun_spark = add_person(47);
    auto const early = talk(sun_spark, {"Ask about name.", "Goodbye."});
    // Item 0 is the opening screen, so item 1 is the one shown after the first answer. Checking
    // there proves that asking his name does not open the option either.
    EXPECT_FALSE(has(early[1].labels, "Tell SunSpark to go home.")) << "nobody is looking for him yet";
    EXPECT_EQ(sun_spark.flags, sun_spark::asked_name);

    Person& rain_storm = add_person(43);
    auto const worried = talk(rain_storm, {"Ask about SunSpark.", "Goodbye."});
    EXPECT_EQ(quest_stages[quest::sun_spark], 1);
    EXPECT_TRUE(mentions(worried[0].text, "seen SunSpark"));
    EXPECT_TRUE(mentions(after(worried, 0), "eight"));
    EXPECT_TRUE(mentions(worried.back().text, "looking for him"));

    // Someone else stands where he goes; he goes there all the same.
    Person& blocker = add_person(40);
    // These are the very coordinates SunSpark is expected to reach further down, so the blocker
    // occupies the spot before he is sent off.
    blocker.x = 16.5;
    blocker.y = 26.5;
    auto const home = talk(sun_spark, {"Tell SunSpark to go home."});
    // No "Goodbye." is given: choosing this option ends the talk by itself, leaving just the
    // opening screen and his last speech.
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home[1].kind, Shown::speech);
    EXPECT_TRUE(mentions(home[1].text, "back to the village")) << "his last line, not the plain goodbye";
    EXPECT_EQ(quest_stages[quest::sun_spark], 2);
    EXPECT_EQ(sun_spark.x, 16.5);
    EXPECT_EQ(sun_spark.y, 26.5);
    EXPECT_EQ(offered(sun_spark), (std::vector<std::string>{"Ask about name.", "Goodbye."}));

    auto const thankful = talk(rain_storm, {"Ask about job.", "Ask about SunSpark.", "Goodbye."});
    EXPECT_EQ(quest_stages[quest::sun_spark], 2) << "RainStorm only raises the stage";
    EXPECT_TRUE(mentions(thankful[0].text, "You found SunSpark"));
    EXPECT_FALSE(mentions(after(thankful, 0), "run away"));
    EXPECT_TRUE(mentions(after(thankful, 1), "glad"));
    EXPECT_TRUE(mentions(thankful.back().text, "thank you"));

    // Stage 0 and a position away from home make any move visible. If SunSpark were moved whenever
    // a talk closes, or whenever he is spoken to, his x would not stay at 3.5.
    quest_stages[quest::sun_spark] = 0;
    sun_spark.x = 3.5;
    talk(sun_spark, {"Escape"});
    EXPECT_EQ(sun_spark.x, 3.5) << "only the home-going moves him";
}

// The celestia stage stays at 7 through both talks, so the changed answer to the same question
// comes from the sun_spark stage alone.
TEST_F(persons_40_59, rainstorm_points_to_wavesinger_once_the_boy_is_home) {
    quest_stages[quest::celestia] = 7;
    Person& rain_storm = add_person(43);
    auto const busy = talk(rain_storm, {"Ask about sword.", "Goodbye."});
    EXPECT_TRUE(mentions(after(busy, 0), "no time"));
    quest_stages[quest::sun_spark] = 2;
    auto const calm = talk(rain_storm, {"Ask about sword.", "Goodbye."});
    EXPECT_TRUE(mentions(after(calm, 0), "WaveSinger"));
}

// Of the stages tried, only 2 is changed by asking for the sword, and it becomes 3. Below it
// WaveSinger still speaks of the first stranger, and from 3 on the sword is already known to be
// missing, so a later stage such as 5 is not pulled back.
TEST_F(persons_40_59, wavesinger_finds_the_sword_gone_exactly_once) {
    quest_stages[quest::celestia] = 7;
    Person& wave_singer = add_person(45);
    struct Step {
        int stage_before;
        char const* words;
        int stage_after;
    } const steps[] = {
        {0, "first stranger", 0}, {1, "first stranger", 1}, {2, "gone", 3},
        {3, "no longer have", 3}, {5, "no longer have", 5},
    };
    for (auto const& s : steps) {
        quest_stages[quest::sun_spark] = s.stage_before;
        // Cleared so that each step begins as a first talk. Otherwise the flag check below would
        // pass from the second step on, even if the question no longer set the flag.
        wave_singer.flags = 0;
        auto const shown = talk(wave_singer, {"Ask about sword.", "Ask for sword.", "Goodbye."});
        SCOPED_TRACE(s.stage_before);
        EXPECT_EQ(wave_singer.flags, wave_singer::asked_about_sword);
        EXPECT_TRUE(mentions(after(shown, 1), s.words)) << after(shown, 1);
        EXPECT_EQ(quest_stages[quest::sun_spark], s.stage_after);
    }
    // The flag from the last step is still set, so the sword can be asked for without asking about
    // it first. The first request moves the stage from 2 to 3 and the second, in the same talk,
    // already meets stage 3.
    quest_stages[quest::sun_spark] = 2;
    auto const twice = talk(wave_singer, {"Ask for sword.", "Ask for sword.", "Goodbye."});
    EXPECT_TRUE(mentions(after(twice, 1), "no longer have")) << "asked again, it is already gone";
    EXPECT_EQ(quest_stages[quest::sun_spark], 3);
}

// DreamMist needs three things in turn: stage 3, the sight of the sword, and the explanation about
// practice. His flags are kept between the talks, so the last talk can start with the explanation
// only because the one before it set saw_sword.
TEST_F(persons_40_59, dreammist_gives_up_the_sword_once_told_that_warriors_practise) {
    quest_stages[quest::celestia] = 7;
    quest_stages[quest::sun_spark] = 2;
    Person& dream_mist = add_person(46);
    auto const wishing = talk(dream_mist, {"Ask about sword.", "Goodbye."});
    EXPECT_TRUE(mentions(after(wishing, 0), "wish"));
    // At stage 2 the same question brings only a wish and must leave no flag, or the options that
    // depend on having seen the sword would open too early.
    EXPECT_EQ(dream_mist.flags, 0u);

    quest_stages[quest::sun_spark] = 3;
    auto const refused = talk(dream_mist, {"Ask about sword.", "Ask for sword.", "Goodbye."});
    EXPECT_TRUE(mentions(after(refused, 0), "glowing"));
    EXPECT_EQ(after(refused, 1), "\"No!\"");
    EXPECT_EQ(dream_mist.flags, dream_mist::saw_sword);
    EXPECT_EQ(quest_stages[quest::sun_spark], 3);
    // The refusal must cost nothing and give nothing: the stage stays at 3 and the sword is not
    // handed over until he has been told about practice.
    EXPECT_EQ(Inventory::get_num(item::sword_of_alarich), 0);

    auto const given = talk(
        dream_mist, {"Explain that a sword does not turn him into a warrior.", "Ask for sword.", "Goodbye."});
    EXPECT_TRUE(mentions(after(given, 0), "practise"));
    EXPECT_EQ(dream_mist.flags, dream_mist::saw_sword | dream_mist::explained_practice);
    EXPECT_EQ(quest_stages[quest::sun_spark], 4);
    EXPECT_EQ(Inventory::get_num(item::sword_of_alarich), 1);
    EXPECT_EQ(given[2].labels, (std::vector<std::string>{"Ask about name.", "Ask about job.",
                                                         "Ask about village.", "Goodbye."}))
        << "his sword options are all gone";
    // The option just chosen has vanished along with the other sword options, so the highlight
    // falls back to the first one.
    EXPECT_EQ(given[2].highlighted, 0);
}

// Each step is a talk of its own with one question, so the question must already be open from the
// flags that earlier steps left on Ornard. This makes the order of the table part of the test.
TEST_F(persons_40_59, the_scholar_tells_of_the_relics_along_his_flag_chain) {
    disguise();
    Person& ornard = add_person(48);
    quest_stages[quest::celestia] = 6;
    struct Step {
        char const* label;
        // The flag the answer adds (0 for none).
        std::uint32_t adds;
        // Compared with the celestia stage, despite its name. It starts at 6 and turns to 7 at the
        // question about the sword, staying there for the last step.
        int relics_after;
        char const* words;
    } const steps[] = {
        {"Ask about job.", human_scholar::asked_about_job, 6, "scholar"},
        {"Ask about relics.", human_scholar::asked_about_relics, 6, "interests you"},
        {"Ask about Armor of Saint Alarich the Darkslayer.", human_scholar::heard_of_starsand, 6, "knights"},
        {"Ask about Starsand.", 0, 6, "southern end"},
        {"Ask about Helmet of Saint Alarich the Darkslayer.", human_scholar::heard_of_tomb, 6, "tomb"},
        {"Ask about Darkslayer's tomb.", 0, 6, "straight east"},
        {"Ask about Sword of Saint Alarich the Darkslayer.", human_scholar::heard_of_sunbright, 7, "Ronrich"},
        {"Ask about Sunbright.", 0, 7, "Forest of Light"},
    };
    std::uint32_t flags = 0;
    for (auto const& s : steps) {
        auto const shown = talk(ornard, {s.label, "Goodbye."});
        SCOPED_TRACE(s.label);
        // Builds up the full set expected so far; a step that adds 0 thus demands that its answer
        // leaves the flags exactly as they were.
        flags |= s.adds;
        EXPECT_EQ(ornard.flags, flags);
        EXPECT_EQ(quest_stages[quest::celestia], s.relics_after);
        EXPECT_TRUE(mentions(after(shown, 0), s.words)) << after(shown, 0);
    }
    // The shield raises the stage too, but never lowers it.
    for (int const before : {6, 9}) {
        quest_stages[quest::celestia] = before;
        // Drops what the armor taught him to tell, so heard_of_starsand can only come back through
        // the answer about the shield.
        ornard.flags = human_scholar::asked_about_relics;
        talk(ornard, {"Ask about relics.", "Ask about Shield of Saint Alarich the Darkslayer.", "Goodbye."});
        // A stage of 6 rises to 7, while 9 stays at 9.
        EXPECT_EQ(quest_stages[quest::celestia], std::max(before, 7)) << before;
        EXPECT_EQ(ornard.flags, human_scholar::asked_about_relics | human_scholar::heard_of_starsand);
    }
}

// What Bernina tells is recorded in the shared tales stage, and that is what opens Khalur's "Ask
// about Tarag."; the two talks must therefore come in this order.
TEST_F(persons_40_59, bernina_tells_of_tarag_and_khalur_of_his_treasure) {
    disguise();
    // Two other bits are set beforehand to show that the tales stage is a set of bits and not a
    // counter: 0x06 joined with 0x01 gives 0x07, whereas a plain assignment would lose the other
    // tales.
    quest_stages[quest::tales] = 0x06;
    Person& khalur = add_person(50);
    EXPECT_FALSE(has(offered(khalur), "Ask about Tarag.")) << "not before the tale was heard";

    Person& bernina = add_person(49);
    auto const tale =
        talk(bernina, {"Ask about Tarag.", "Ask about legendary treasure.", "Ask about Khalur.", "Goodbye."});
    EXPECT_EQ(quest_stages[quest::tales], 0x07) << "only bit 0x01 is added";
    // An exact comparison: the third question, about Khalur, must not leave a flag behind.
    EXPECT_EQ(bernina.flags, serving_girl::asked_about_tarag | serving_girl::asked_about_treasure);
    EXPECT_TRUE(mentions(after(tale, 0), "dwarf"));
    EXPECT_TRUE(mentions(after(tale, 1), "Khalur"));
    EXPECT_TRUE(mentions(after(tale, 2), "corner"));

    auto const fool =
        talk(khalur, {"Ask about Tarag.", "Ask about treasure.", "Ask about job.", "Ask about Karrakor.",
                      "Ask about entrance to Karrakor.", "Ask about key.", "Goodbye."});
    // Six questions leave only four flags; those about the treasure and the key are answered
    // without being remembered.
    EXPECT_EQ(khalur.flags, frostburg_dwarf::asked_about_job | frostburg_dwarf::asked_about_karrakor |
                                frostburg_dwarf::asked_about_entrance | frostburg_dwarf::asked_about_tarag);
    EXPECT_TRUE(mentions(after(fool, 1), "ice cave"));
    EXPECT_TRUE(mentions(after(fool, 4), "northern end"));
    EXPECT_TRUE(mentions(after(fool, 5), "never be given"));
    EXPECT_EQ(fool.back().kind, Shown::screen) << "Khalur has no farewell";
}

// Breeze is visited before and after Emerella. Until the red lady has sent the player, she keeps
// to her cover as Shalee and remembers nothing; Emerella raises the sisters stage to 1, and from
// there Breeze gives her real name, the task and the key.
TEST_F(persons_40_59, the_red_lady_and_breeze_lead_into_the_palace) {
    disguise();
    quest_stages[quest::celestia] = 7;
    Person& emerella = add_person(56);
    Person& breeze = add_person(55);

    auto const shalee = talk(breeze, {"Ask name.", "Ask about job.", "Ask about entry to palace.", "Leave."});
    EXPECT_TRUE(mentions(after(shalee, 0), "Shalee"));
    EXPECT_TRUE(mentions(after(shalee, 1), "husband"));
    EXPECT_TRUE(mentions(after(shalee, 2), "cannot help"));
    EXPECT_EQ(breeze.flags, 0u);

    // The entry is asked about first so that the questions on name and job are answered in the
    // state after the sending; asking about it again must not repeat the message.
    auto const sent = talk(emerella, {"Ask about entry to palace.", "Ask name.", "Ask about job.",
                                      "Ask about entry to palace.", "Leave."});
    EXPECT_EQ(quest_stages[quest::sisters], 1);
    EXPECT_TRUE(mentions(after(sent, 0), "red lady sent you"));
    EXPECT_TRUE(mentions(after(sent, 1), "red lady"));
    EXPECT_TRUE(mentions(after(sent, 2), "cover"));
    EXPECT_TRUE(mentions(after(sent, 3), "no more"));

    auto const sisters =
        talk(breeze, {"Say that the red lady sent you.", "Ask name.", "Ask about job.",
                      "Ask about Sisters of the Stars.", "Ask about entry to palace.", "Ask about task.",
                      "Agree to rescue Blaze.", "Agree to rescue Blaze.", "Leave."});
    EXPECT_TRUE(mentions(after(sisters, 0), "Sisters of the Stars"));
    EXPECT_TRUE(mentions(after(sisters, 1), "Breeze"));
    EXPECT_TRUE(mentions(after(sisters, 2), "main members"));
    EXPECT_TRUE(mentions(after(sisters, 3), "tyranny"));
    EXPECT_TRUE(mentions(after(sisters, 4), "task"));
    EXPECT_TRUE(mentions(after(sisters, 5), "Blaze"));
    EXPECT_TRUE(mentions(after(sisters, 6), "key"));
    EXPECT_TRUE(mentions(after(sisters, 7), "get on with it")) << "and no second key";
    EXPECT_FALSE(has(sisters[1].labels, "Say that the red lady sent you.")) << "said once";
    // Item 6 is the screen after the sixth answer, "Ask about task.". That option has turned into
    // "Agree to rescue Blaze." in the same place, so the highlight stays where it was.
    EXPECT_EQ(sisters[6].highlighted, 4) << "the same option under its new label";
    EXPECT_EQ(quest_stages[quest::sisters], 3);
    // The agreement was given twice, so a count of one proves that the key comes with the first
    // time only.
    EXPECT_EQ(Inventory::get_num(item::starsand_palace_key), 1);
    EXPECT_EQ(breeze.flags, breeze::asked_about_entry | breeze::asked_about_task);
}

// The stage is set by hand before each row, but the inventory carries over from row to row, so the
// order matters: the brush from the first row is the one taken back at stage 2, and the fruit
// received at stage 4 stays to the end.
TEST_F(persons_40_59, the_head_servant_hands_out_the_palace_jobs) {
    disguise();
    Person& servant = add_person(59);
    struct Job {
        int stage_before;
        char const* words;
        // Equal to the stage before wherever the servant has no new job to give. The stage moves
        // only from 0 to 3, from 2 to 6 and from 4 to 1; the unused value 99 gets a stock refusal
        // and is left alone.
        int stage_after;
        std::vector<int> brush_and_fruit_after;
        bool dirties_the_floor;
    } const jobs[] = {
        {0, "brush", 3, {1, 0}, true},
        {3, "work", 3, {1, 0}, false},
        {2, "vizier", 6, {0, 0}, false},
        {6, "work", 6, {0, 0}, false},
        {4, "plate of fruit", 1, {0, 1}, false},
        {1, "work", 1, {0, 1}, false},
        {5, "work", 5, {0, 1}, false},
        {99, "You have neither need nor desire to talk to this person.", 99, {0, 1}, false},
    };
    for (auto const& j : jobs) {
        SCOPED_TRACE(j.stage_before);
        quest_stages[quest::palace_jobs] = j.stage_before;
        // One palace floor tile, clean, to see whether the job dirties the floor.
        Level::Tile& floor = *curr_level->tile(0, 0);
        // Adds the flag to whatever the tile already has. The frame is set back to 0 for each row
        // because the first row leaves the tile dirty, which would otherwise be blamed on the jobs
        // after it.
        floor.flags[0] |= Level::switchable;
        floor.tag = 0;
        floor.own_frame = 0;
        auto const shown = talk(servant, {});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Shown::speech);
        EXPECT_TRUE(mentions(shown[0].text, j.words)) << shown[0].text;
        EXPECT_EQ(quest_stages[quest::palace_jobs], j.stage_after);
        EXPECT_EQ(counts({item::brush, item::plate_of_fruit}), j.brush_and_fruit_after);
        // Only the lowest bit of the frame tells clean from dirty, so the other bits are masked
        // out.
        EXPECT_EQ((floor.own_frame & 1) != 0, j.dirties_the_floor);
    }
}

} // namespace
