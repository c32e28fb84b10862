// Every screen the persons can show fits the conversation frame and the talk box, range by range;
// and some of their talks in a real window under Xvfb, with screenshots kept in the build folder
// ("persons_<range>_shots") for people to look at.
#include "game/persons/person_table.hpp"
#include "game/shell/message.hpp"
#include "game/world/events.hpp"
#include "persons/persons_world.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// A point in the game: the person's flags, quests and holdings, the spells known, whether the player
// needs a rest, and whether a crazy orc is left.
struct Scene {
    // Written to the person before each talk, replacing whatever the previous talk set.
    std::uint32_t flags;
    World world;
    // A scene that names no spells starts with this one, so a scene adding others lists it again.
    std::uint16_t spells = spell::death_spark;
    // Starts the hero with 500 hit points and no mana instead of full health and full mana.
    bool worn_out = false;
    // Puts an orc_monk on the level while the scene is explored; it is marked removed afterwards
    // so that the next scene does not find it.
    bool crazy_orc = false;
};

// A talk played from its answers.
struct Tour {
    int index;
    Setting setting;
    // May be empty, for a person whose talk needs no answer.
    std::vector<std::string> answers;
};

// The picture a screen of person `index` shows, when it is the right one.
using PictureRule = bool (*)(int index, Shown const& s);

// The index must be a row of person_table, since it is used without a bounds check.
int own_picture(int index) {
    return person_table[static_cast<std::size_t>(index)].picture;
}
// Narrations show the narrator's picture, everything else the person's own.
bool narrator_for_narrations(int index, Shown const& s) {
    return s.picture == (s.kind == Shown::narration ? 53 : own_picture(index));
}
// Everything shows the person's own picture; the Shadow narrates without one.
bool own_but_the_shadows_narrations(int index, Shown const& s) {
    // A picture of -1 stands for none, and is accepted for narrations of person 64 alone. Unlike
    // the rule above, narrations of the others must show the person's own picture.
    return s.picture == own_picture(index) || (index == 64 && s.kind == Shown::narration && s.picture == -1);
}

// One range of persons and how its screens are reached: every talk of up to `depth` choices from each
// scene, and the tours; then the texts the talks must have reached.
struct Range {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores but no hyphen.
    char const* name;
    // Both ends belong to the range.
    int first, last;
    std::size_t depth;
    // Each scene is explored with each person of the range, so one more scene in a range of twenty
    // persons means twenty more explorations.
    std::vector<Scene> scenes;
    std::vector<Tour> tours;
    // Called for explored talks and not for tours, so it may be null when the range has no scenes.
    PictureRule picture_ok;
    // Compared with the whole speech of a screen, quotation marks included; a part of it does not
    // count.
    std::vector<std::string> reached;
    // A last option that more than `screens_ending` screens must end with; none when empty.
    std::string last_option;
    // The count has to be larger than this, not equal: 3 asks for at least four different screens.
    std::size_t screens_ending = 0;
};

constexpr std::uint32_t all_flags = 0x0F;
// Two of each, so that a ring is still held after one was sold: the tour of person 36 sells one
// mana ring +100 out of two. It must be defined above range_20_39, which copies it during
// initialization, and objects of one source file are initialized in the order they are written.
std::vector<std::pair<int, int>> const every_ring{{item::protection_ring_1, 2}, {item::protection_ring_2, 2},
                                                  {item::protection_ring_3, 2}, {item::protection_ring_4, 2},
                                                  {item::mana_ring_20, 2},      {item::mana_ring_40, 2},
                                                  {item::mana_ring_70, 2},      {item::mana_ring_100, 2}};

// Six scenes that follow the quests from an empty world to late stages. Talks go only two choices
// deep, so the scenes have to start with flags, goods and money that open the later answers. The
// second scene has 40 gold and one mithril coin for the poor player's replies, the fourth 1000
// gold for the purchases.
Range const range_00_19{
    "00_19",
    0,
    19,
    2,
    {
        {0x00, {}, spell::death_spark, true},
        {0x00,
         {{{quest::main, 2}, {quest::guild, 1}, {quest::mirror, 1}, {quest::dagger, 1}, {quest::ghost, 1}},
          {{item::magic_mushroom, 9},
           {item::beetle_egg, 7},
           {item::broken_amulet, 1},
           {item::ceremonial_dagger, 1},
           {item::gold_coin, 40},
           {item::mithril_coin, 1}}},
         spell::death_spark,
         true},
        {0x00,
         {{{quest::main, 3}}, {{item::broken_amulet, 1}, {item::book_of_portals, 1}}},
         spell::death_spark},
        {0x3F,
         {{{quest::main, 3},
           {quest::guild, 2},
           {quest::portal, 1},
           {quest::mirror, 2},
           {quest::dagger, 1},
           {quest::ghost, 2}},
          {{item::magic_mushroom, 12},
           {item::book_of_portals, 1},
           {item::broken_amulet, 1},
           {item::topaz, 1},
           {item::ruby, 1},
           {item::emerald, 1},
           {item::sapphire, 1},
           {item::ice_crystal, 1},
           {item::bag_of_fertilizer, 1},
           {item::unactivated_portal_key, 1},
           {item::ceremonial_dagger, 1},
           {item::gold_coin, 1000}}},
         spell::death_spark},
        {0x3F,
         {{{quest::main, 3},
           {quest::guild, 2},
           {quest::portal, 4},
           {quest::mirror, 3},
           {quest::dagger, 2},
           {quest::ghost, 3}},
          {{item::topaz, 1}, {item::ice_crystal, 1}, {item::gold_coin, 5}}},
         spell::death_spark | spell::healing,
         true},
        {0x3F,
         {{{quest::main, 2}, {quest::guild, 2}, {quest::portal, 6}, {quest::mirror, 2}}, {}},
         spell::death_spark | spell::healing | spell::frost_bolt | spell::stinking_cloud},
    },
    {},
    narrator_for_narrations,
    {"Under Ilrae's guidance, you quickly master the spell.", "Unfortunately, you don't have enough gold.",
     "You sleep comfortably.", "After a long sleep, you feel much better."},
    "",
    0,
};

// Talks that between them show every greeting, answer, sub-screen, narration and farewell.
Range const range_20_39{
    "20_39",
    20,
    39,
    0,
    {},
    {
        {20, {}, {"Ask name.", "Ask about job.", "Goodbye."}},
        {21,
         Setting{}.item(item::gold_coin, 300),
         {"Ask name.", "Ask about job.", "Ask about wares.", "Buy something.",
          "Buy ring of mana +20 (50 gold).", "Buy something.", "Escape", "Buy something.",
          "Buy ring of mana +70 (200 gold).", "Buy something.",
          "Buy ring of mana +70 (200 gold; you already have 1).", "Leave."}},
        {22,
         Setting{}.item(item::drum, 1),
         {"Ask name.", "Ask about job.", "Ask about music.", "Ask about drum.", "Give drum.",
          "Ask about music.", "Ask about drum.", "Goodbye."}},
        {23, {}, {"Ask name.", "Ask about job.", "Ask about Marg.", "Goodbye."}},
        {24,
         Setting{}.stage(quest::portal, 7),
         {"Ask name.", "Ask about job.", "Ask about fertilizer.", "Goodbye."}},
        {25, Setting{}.item(item::disguise, 1), {}},
        {25, {}, {}},
        {25, {}, {}},
        {26, {}, {}},
        {26, {}, {}},
        {26, {}, {}},
        {26, {}, {}},
        {27,
         {},
         {"Ask name.", "Ask why she's been crying.", "Ask about the priest.", "Ask about Creator.",
          "Ask about father.", "Offer to help.", "Goodbye."}},
        {27, Setting{}.with_flags(all_flags).stage(quest::mother, 1), {"Ask name.", "Goodbye."}},
        {27, Setting{}.with_flags(all_flags).stage(quest::mother, 2), {"Ask name.", "Goodbye."}},
        {28, {}, {"Ask name.", "Goodbye."}},
        {29,
         Setting{}.stage(quest::main, 5),
         {"Ask name.", "Ask about Celestia.", "Say that Lena sent you.", "Ask name.", "Ask about Celestia.",
          "Goodbye."}},
        {29,
         Setting{}.with_flags(liedrid::said_lena_sent_you).item(item::healing_potion, 1),
         {"Give healing potion."}},
        {30,
         Setting{}.stage(quest::main, 5),
         {"Ask about Celestia.", "Ask about High Mountain.", "Tell about quest.", "Goodbye."}},
        {31,
         Setting{}.stage(quest::main, 5).item(item::magic_mirror, 1),
         {"Ask about name.", "Ask about Celestia.", "Ask for help.", "Tell about quest.", "Ask for help.",
          "Give mirror.", "Ask for help.", "Ask about secret way into Monastery.", "Goodbye."}},
        {32, {}, {}},
        {33, Setting{}.item(item::disguise, 1), {}},
        {34,
         Setting{}.stage(quest::main, 5).stage(quest::celestia, 2),
         {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Ask about swamp.",
          "Ask about old hag.", "Goodbye."}},
        {35,
         Setting{}.stage(quest::celestia, 1).at_row(54.5),
         {"Say 'Pinecone'.", "Ask about name.", "Ask about job.", "Goodbye."}},
        {35, Setting{}.stage(quest::celestia, 2).at_row(53.5), {"Goodbye."}},
        {36,
         Setting{}.stage(quest::main, 5).items(every_ring),
         {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Ask about wares.", "Buy something.",
          "Buy healing potion (12 gold).", "Buy something.", "Escape", "Sell something.",
          "Sell ring of mana +100 for 200 gold (you have 2).", "Buy something.", "Buy mana potion (13 gold).",
          "Sell something.", "Sell nothing.", "Goodbye."}},
        {37,
         Setting{}.stage(quest::main, 5),
         {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Goodbye."}},
        {37, Setting{}.stage(quest::celestia, 1), {"Goodbye."}},
        {38,
         Setting{}.stage(quest::main, 5).item(item::gold_coin, 9),
         {"Ask about name.", "Ask about job.", "Ask about disguise.", "Buy disguise (10 gold).",
          "Ask about Celestia.", "Goodbye."}},
        {38,
         Setting{}
             .with_flags(seamstress::asked_about_job | seamstress::asked_about_disguise)
             .item(item::gold_coin, 10),
         {"Buy disguise (10 gold).", "Buy disguise (10 gold).", "Goodbye."}},
        {39,
         Setting{}.stage(quest::celestia, 7),
         {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Ask about spells.",
          "Ask about Skoros.", "Goodbye."}},
    },
    nullptr,
    {},
    "",
    0,
};

// Explored one choice deeper than the other explored ranges. The second scene leaves out the
// disguise that the other five hold, which brings up what the persons say to an undisguised
// player.
Range const range_40_59{
    "40_59",
    40,
    59,
    3,
    {
        {0x00, {{}, {{item::disguise, 1}}}, spell::death_spark, true},
        {0x00, {{}, {}}},
        {0x00,
         {{{quest::celestia, 6}, {quest::sun_spark, 1}, {quest::tales, 1}}, {{item::disguise, 1}}},
         spell::death_spark},
        {0x01,
         {{{quest::celestia, 7}, {quest::sun_spark, 2}, {quest::sisters, 2}, {quest::palace_jobs, 2}},
          {{item::disguise, 1}, {item::gold_coin, 100}, {item::brush, 1}}},
         spell::death_spark,
         true},
        {0x1F,
         {{{quest::celestia, 7},
           {quest::sun_spark, 3},
           {quest::sisters, 2},
           {quest::tales, 1},
           {quest::palace_jobs, 4}},
          {{item::disguise, 1}, {item::mithril_coin, 1}}}},
        {0x03,
         {{{quest::celestia, 7}, {quest::sun_spark, 4}, {quest::sisters, 3}, {quest::palace_jobs, 99}},
          {{item::disguise, 1}}}},
    },
    {},
    narrator_for_narrations,
    {"\"What kind of potion would you like?\"", "You sleep comfortably.",
     "After a good night's rest, you feel much better.",
     "You have neither need nor desire to talk to this person."},
    "",
    0,
};

// The second scene carries most of the trades: 1000 gold and no lightning bolt yet for the lesson,
// and the eight rings that can be sold. The third holds the two rings the dragon does not buy and
// already knows the lightning bolt. The last two fields ask for at least four different wish
// menus.
Range const range_60_80{
    "60_80",
    60,
    80,
    2,
    {
        {0x00, {}, spell::death_spark, false, true},
        {0x3F,
         {{{quest::main, 5}, {quest::sisters, 3}, {quest::palace_jobs, 6}, {quest::fire_magic, 1}},
          {{item::disguise, 1},
           {item::drugged_plate_of_fruit, 1},
           {item::plate_of_fruit, 1},
           {item::note_to_king, 1},
           {item::holy_book, 1},
           {item::topaz, 1},
           {item::sapphire, 1},
           {item::ruby, 1},
           {item::emerald, 2},
           {item::protection_ring_1, 1},
           {item::protection_ring_2, 1},
           {item::protection_ring_3, 1},
           {item::protection_ring_4, 1},
           {item::mana_ring_20, 1},
           {item::mana_ring_40, 1},
           {item::mana_ring_70, 1},
           {item::mana_ring_100, 1},
           {item::traction_boots, 3},
           {item::gold_coin, 1000}}},
         spell::death_spark,
         false,
         true},
        {0x07,
         {{{quest::main, 6}, {quest::fire_magic, 1}, {quest::palace_jobs, 5}},
          {{item::disguise, 1},
           {item::emerald, 1},
           {item::holy_book, 1},
           {item::protection_ring_5, 1},
           {item::mana_ring_150, 1},
           {item::traction_boots, 1},
           {item::gold_coin, 50}}},
         spell::death_spark | spell::lightning_bolt | spell::stream_of_death},
        {0x01, {{{quest::main, 7}, {quest::fire_magic, 2}}, {{item::drugged_plate_of_fruit, 1}}}},
    },
    {},
    own_but_the_shadows_narrations,
    {"You learn the lightning bolt spell.", "\"A fair trade.\"", "\"All right.\"", "\"Now dead.\"",
     "\"Good luck.\""},
    "No more wishes.",
    3,
};

// Holds copies, so it has to stand below the four ranges; placed above them it would copy objects
// that are not initialized yet.
Range const ranges[] = {range_00_19, range_20_39, range_40_59, range_60_80};

// A row is printed by its name in the test's listing.
void PrintTo(Range const& range, std::ostream* out) {
    *out << range.name;
}

// Gives each instance the range's name instead of a number. The names have to differ from one
// another, as GoogleTest rejects duplicates.
std::string range_name(testing::TestParamInfo<Range> const& info) {
    return info.param.name;
}

// The parameter comes through WithParamInterface because Shell already brings the testing::Test
// base; TestWithParam would add a second one.
class persons_screens : public game_test::Shell,
                        protected persons_world,
                        public testing::WithParamInterface<Range> {
protected:
    // The Shadow's talk ends on his throne level.
    persons_screens() { add_level(44, {"#####", "#...#", "#...#", "#####"}); }

    // Every talk of up to the range's depth of choices from the scene, each from the scene afresh.
    std::vector<Shown> explore(int index, Scene const& scene, std::size_t depth) {
        // One person serves all talks of the scene. The reset below puts it back before each talk,
        // so the order in which the choices are tried does not matter.
        Person& person = add_person(index);
        Object* const crazy_orc = scene.crazy_orc ? &add_thing(1.5, 1.5, type::orc_monk) : nullptr;
        // The reset handed to explore_talks. It must undo whatever a talk can change: goods, quest
        // stages, spells, flags, the hero's place and health, the end of the game and the person's
        // own presence.
        auto const shown = explore_talks(person, depth, [&] {
            // The Shadow sends the player away.
            if (player_level != 0) move_player_to_level(0, 2.5, 2.5);
            // Clearing and zeroing come before apply(), which adds items and sets just the stages
            // it names. Without them three pairs of boots would become six in the second talk, and
            // a stage reached in one talk would remain in the next.
            Inventory::clear();
            quest_stages.fill(0);
            // An ending reached in one talk must not carry over into the next.
            game_over_flag = false;
            scene.world.apply();
            hero->known_spells = scene.spells;
            hero->hit_points = scene.worn_out ? 500 : Player::full_health;
            hero->pending_damage = 0;
            hero->mana = scene.worn_out ? 0 : hero->get_max_mana();
            person.flags = scene.flags;
            // A talk may take the person out of the world, and the next one needs it back.
            person.removed = false;
        });
        // Taken out once the scene is done, so that the persons of earlier scenes do not pile up
        // on the level.
        person.removed = true;
        if (crazy_orc) crazy_orc->removed = true;
        return shown;
    }
};

// Gathers what explorations and tours showed into one transcript, checks that for fit, and then
// checks that the transcript is rich enough to mean something: the required speeches occur and
// there are enough different menus. A talk that broke off early would otherwise pass, having shown
// little that could fail to fit.
TEST_P(persons_screens, every_text_and_option_list_fits) {
    Range const& range = GetParam();
    std::vector<Shown> transcript;
    for (int index = range.first; index <= range.last; ++index)
        for (auto const& scene : range.scenes)
            for (auto const& s : explore(index, scene, range.depth)) {
                // The picture is checked while the person's index is still at hand; the transcript
                // does not keep it.
                EXPECT_TRUE(range.picture_ok(index, s)) << "person " << index << ": " << s.text;
                transcript.push_back(s);
            }
    for (auto const& tour : range.tours) {
        // meet() empties the Inventory and zeroes the quest stages first, so a tour does not
        // inherit goods or progress from the one before it.
        auto const shown = play(meet(tour.index, tour.setting), tour.answers);
        transcript.insert(transcript.end(), shown.begin(), shown.end());
    }
    if (!range.tours.empty()) {
        // More records than tours are required, so tours that showed nothing cannot pass as text
        // without problems.
        EXPECT_GT(transcript.size(), range.tours.size()) << "the tours were played";
    }
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // problems themselves.
    EXPECT_EQ(text_problems(transcript), std::vector<std::string>{});

    // The talks reach the answers of sub-screens, the narrations and the ends of the quests; the
    // screens ending with the last option are counted once each.
    std::set<std::string> texts, ending;
    for (auto const& s : transcript) {
        texts.insert(s.text);
        // The test for empty comes first because back() must not be called on an empty vector, and
        // narrations or farewells may have no options.
        if (s.labels.empty() || s.labels.back() != range.last_option) continue;
        // The key joins the speech and the options. The same speech above a shorter list of wishes
        // counts as another screen, while a screen reached along two paths counts once.
        std::string key = s.text;
        for (auto const& label : s.labels)
            key += "\n" + label;
        ending.insert(key);
    }
    for (auto const& text : range.reached)
        EXPECT_TRUE(texts.count(text)) << text;
    // An empty last_option switches the count off. Ranges without one have screens_ending 0 and
    // may collect no screens, and 0 is not greater than 0.
    if (!range.last_option.empty()) {
        EXPECT_GT(ending.size(), range.screens_ending) << range.last_option;
    }
}

INSTANTIATE_TEST_SUITE_P(ranges, persons_screens, testing::ValuesIn(ranges), range_name);

// --- In a real window ---------------------------------------------------------------------------

constexpr char shots_variable[] = "TAVRENK_PERSONS_SHOTS";

// What a script of a window talk has at hand: the persons' world, the scripted keys and screenshots
// of the window.
struct Window {
    // A reference to the driver's input, which has to outlive the Window and the talk.
    test_support::scripted_input& input;
    // A screenshot after the next two ticks.
    std::function<void(char const*)> shoot;

    // Moves the highlight n options down from where it stands, so scripts depend on the order of
    // the options: a new option above the wanted one changes the number needed.
    void down(int n) {
        for (int i = 0; i < n; ++i)
            input.key_down(SDLK_DOWN);
    }
};

// The accessors a window script needs from the fixture.
class persons_window_world : public persons_world {
public:
    using persons_world::add_person;
    using persons_world::meet;
    using talk_world::add_level;
};

struct Shot {
    char const* name;
    // Width, height and offset from the top left corner, in ImageMagick's form: 256x256+1008+20 is
    // a square whose corner lies at x 1008, y 20.
    char const* region;
};
struct Change {
    char const* from;
    char const* to;
    // Printed when the two pictures turn out too much alike.
    char const* what;
};

// The talks a range plays in a real window, and what its screenshots must show: bright regions
// (the whole screen, the portrait) and pictures that differ from one another.
struct WindowRange {
    // Names the test instance and the screenshot run, and completes the filter that starts the
    // driver, so it is the link between the two window tests.
    char const* name;
    // Queues keys and screenshots, then starts the talks that consume them.
    void (*talk)(Window& w, persons_window_world& at);
    std::vector<Shot> bright;
    std::vector<Change> changes;
};

// Three talks in one window. For each, keys and screenshots are queued in the order they are
// wanted, and interact() then plays the talk against that queue. Whatever a talk needs must
// therefore be queued before its interact(), and a talk that takes fewer keys than planned leaves
// them for the next one.
void talks_00_19(Window& w, persons_window_world& at) {
    // The artificer in the middle of the portal quest: ten options, then his answer to the amulet.
    quest_stages[quest::main] = 3;
    quest_stages[quest::portal] = 1;
    Inventory::add(item::broken_amulet, 1);
    Inventory::add(item::book_of_portals, 1);
    Person& tamrae =
        at.add_person(13, artificer::asked_about_guild | artificer::told_about_statue |
                              artificer::told_about_portal | artificer::gave_book | artificer::showed_amulet);
    w.shoot("artificer.png");
    w.down(5);
    w.input.key_down(SDLK_RETURN);
    w.shoot("artificer_amulet.png");
    // Escape leaves the options and brings the farewell, and the Space after the screenshot
    // dismisses it, so that interact() can return.
    w.input.key_down(SDLK_ESCAPE);
    w.shoot("artificer_farewell.png");
    w.input.key_down(SDLK_SPACE);
    tamrae.interact();

    // The teacher's lessons for a member, and the narration of a lesson learned.
    quest_stages[quest::guild] = 2;
    // Money for the lesson that the second Return below buys; the first Return opens the list of
    // lessons.
    Inventory::add(item::gold_coin, 500);
    Person& ilrae = at.add_person(4, magic_teacher::asked_about_job);
    w.down(3);
    w.input.key_down(SDLK_RETURN);
    w.shoot("teacher_lessons.png");
    w.input.key_down(SDLK_RETURN);
    w.shoot("teacher_learned.png");
    w.input.key_down(SDLK_ESCAPE).key_down(SDLK_SPACE);
    ilrae.interact();

    // The orc king's reward, speech and narration in one greeting.
    quest_stages[quest::ghost] = 2;
    Person& king = at.add_person(5);
    w.shoot("orc_king_reward.png");
    w.input.key_down(SDLK_ESCAPE).key_down(SDLK_SPACE);
    king.interact();
    // Nothing may be left in the queue: a leftover key or screenshot would mean that a talk took
    // another course than its script.
    EXPECT_TRUE(w.input.done());
    EXPECT_EQ(player->known_spells & spell::healing, spell::healing);
    // The reward is given in the greeting itself, so the quest moves from 2 to 3 although no
    // option was chosen.
    EXPECT_EQ(quest_stages[quest::ghost], 3);
}

// Madame Needle shows her disguise.
void talks_20_39(Window& w, persons_window_world& at) {
    // meet() resets goods and quest stages, then sets main to 5. The job flag is given beforehand
    // so that two steps down reach the question about the disguise.
    Person& needle = at.meet(38, Setting{}.with_flags(seamstress::asked_about_job).stage(quest::main, 5));
    w.shoot("greeting.png");
    w.input.key_down(SDLK_DOWN).key_down(SDLK_DOWN).key_down(SDLK_RETURN);
    w.shoot("disguise.png");
    w.input.key_down(SDLK_ESCAPE);
    w.shoot("farewell.png");
    w.input.key_down(SDLK_SPACE);
    needle.interact();
    EXPECT_TRUE(w.input.done());
    // Compared as a whole: the first flag was there from the start, the second must come from the
    // talk, and no other may appear.
    EXPECT_EQ(needle.flags, seamstress::asked_about_job | seamstress::asked_about_disguise)
        << "the disguise was asked about";
}

void talks_40_59(Window& w, persons_window_world& at) {
    // The scholar with every relic question open, then his answer about the sword.
    Inventory::add(item::disguise, 1);
    quest_stages[quest::celestia] = 6;
    Person& ornard = at.add_person(48, human_scholar::asked_about_relics);
    w.shoot("scholar.png");
    w.down(3);
    w.input.key_down(SDLK_RETURN);
    w.shoot("scholar_sword.png");
    w.input.key_down(SDLK_ESCAPE);
    w.shoot("scholar_farewell.png");
    w.input.key_down(SDLK_SPACE);
    ornard.interact();

    // Breeze gives the palace key.
    quest_stages[quest::sisters] = 2;
    // The variable has the same name as the namespace of the flags. This compiles because a name
    // in front of :: is looked up among namespaces and types, not variables.
    Person& breeze = at.add_person(55, breeze::asked_about_entry | breeze::asked_about_task);
    w.shoot("breeze.png");
    w.down(4);
    w.input.key_down(SDLK_RETURN);
    w.shoot("breeze_key.png");
    // No Space follows here: Escape is the last key this talk takes, as the check that the queue
    // is used up confirms.
    w.input.key_down(SDLK_ESCAPE);
    breeze.interact();
    EXPECT_TRUE(w.input.done());
    // The one answer moves two quests, celestia from the 6 set for the scholar to 7 and sisters
    // from 2 to 3, and hands over the key.
    EXPECT_EQ(quest_stages[quest::celestia], 7);
    EXPECT_EQ(quest_stages[quest::sisters], 3);
    EXPECT_EQ(Inventory::get_num(item::starsand_palace_key), 1);
}

void talks_60_80(Window& w, persons_window_world& at) {
    // The Shadow after "Ask about help.", his first wish menu and his farewell as the hero is moved.
    at.add_level(44, {"#####", "#...#", "#...#", "#####"});
    Person& shadow = at.add_person(64, shadow::asked_about_help);
    w.shoot("shadow.png");
    w.down(4);
    w.input.key_down(SDLK_RETURN);
    w.shoot("shadow_wishes.png");
    // Two steps down and Return pick the third entry of the wish menu. The next screenshot shows
    // the menu again, now without the wish that was granted.
    w.down(2);
    w.input.key_down(SDLK_RETURN);
    w.shoot("shadow_second_wish.png");
    w.input.key_down(SDLK_ESCAPE);
    w.shoot("shadow_farewell.png");
    w.input.key_down(SDLK_SPACE);
    shadow.interact();
    EXPECT_EQ(player_level, 44);
    // One wish was made, and this ring is what it must have brought.
    EXPECT_EQ(Inventory::get_num(item::protection_ring_5), 1);

    // The old man with his whole story open.
    move_player_to_level(0, 2.5, 2.5);
    Person& torman = at.add_person(76, old_man::asked_about_job | old_man::asked_about_stories |
                                           old_man::asked_about_doom | old_man::asked_about_eruption |
                                           old_man::asked_about_elementals | old_man::asked_about_flight);
    // These keys come before the first screenshot, so the picture shows the answer to the chosen
    // question, not the greeting.
    w.down(6);
    w.input.key_down(SDLK_RETURN);
    w.shoot("old_man.png");
    w.input.key_down(SDLK_ESCAPE).key_down(SDLK_SPACE);
    torman.interact();
    EXPECT_TRUE(w.input.done());
}

// The portrait square ends at x 1264, 16 pixels from the right edge of the 1280 pixel wide screen.
constexpr char whole[] = "1280x960+0+0", portrait[] = "256x256+1008+20";

// A portrait is measured apart from the whole screen because a missing one would hardly lower the
// brightness of the whole. Pictures named under changes alone, such as the farewells, are compared
// but not measured. The file names must match those the scripts pass to shoot().
WindowRange const window_ranges[] = {
    {"00_19",
     talks_00_19,
     {{"artificer.png", whole},
      {"artificer.png", portrait},
      {"artificer_amulet.png", whole},
      {"artificer_amulet.png", portrait},
      {"teacher_lessons.png", whole},
      {"teacher_lessons.png", portrait},
      {"orc_king_reward.png", whole},
      {"orc_king_reward.png", portrait}},
     {{"artificer.png", "artificer_amulet.png", "the answer and the highlight"},
      {"artificer_amulet.png", "artificer_farewell.png", "no options"},
      {"teacher_lessons.png", "teacher_learned.png", "the lesson learned"}}},
    {"20_39",
     talks_20_39,
     // Her portrait at the top right; the answer and then the farewell replace the greeting.
     {{"greeting.png", "128x128+1136+16"}},
     {{"greeting.png", "disguise.png", "the answer"}, {"disguise.png", "farewell.png", "the farewell"}}},
    {"40_59",
     talks_40_59,
     {{"scholar.png", whole},
      {"scholar.png", portrait},
      {"scholar_sword.png", whole},
      {"scholar_sword.png", portrait},
      {"breeze.png", whole},
      {"breeze.png", portrait},
      {"breeze_key.png", whole},
      {"breeze_key.png", portrait}},
     {{"scholar.png", "scholar_sword.png", "the answer and the highlight"},
      {"scholar_sword.png", "scholar_farewell.png", "no options"},
      {"breeze.png", "breeze_key.png", "the key given"}}},
    {"60_80",
     talks_60_80,
     {{"shadow.png", whole},
      {"shadow.png", portrait},
      {"shadow_wishes.png", whole},
      {"shadow_wishes.png", portrait},
      {"shadow_second_wish.png", whole},
      {"shadow_second_wish.png", portrait},
      {"old_man.png", whole},
      {"old_man.png", portrait}},
     {{"shadow.png", "shadow_wishes.png", "the wishes"},
      {"shadow_wishes.png", "shadow_second_wish.png", "one wish fewer"},
      {"shadow_second_wish.png", "shadow_farewell.png", "no options"}}},
};

void PrintTo(WindowRange const& range, std::ostream* out) {
    *out << range.name;
}

// The part after the last slash in the driver's test name, which under_xvfb puts together again
// from the same field.
std::string window_range_name(testing::TestParamInfo<WindowRange> const& info) {
    return info.param.name;
}

// Joins the shell, the persons' world and the range. The world is a base class, so the driver can
// pass itself to the script as the persons_window_world.
class persons_window : public game_test::Shell,
                       protected persons_window_world,
                       public testing::WithParamInterface<WindowRange> {};

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_P(persons_window, driver) {
    // The variable holds the folder for the pictures and also tells the driver that it was started
    // for a screenshot run; in an ordinary run of all tests it is unset and the driver skips
    // itself.
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by persons_real_window.under_xvfb";
    // DISPLAY has to be set from here on, since a std::string cannot be made from a null pointer.
    std::string const display = std::getenv("DISPLAY");
    test_support::scripted_input input;
    game_test::probed_input probe(input);
    // The inner function runs later, during the talk. It copies the pointers folder and name, so a
    // name must be a string literal or live as long, and refers to display, which lasts until the
    // test ends.
    Window w{input, [&](char const* name) {
                 // The two ticks let the effect of the last key be drawn before the picture is
                 // taken.
                 probe.single_ticks(2).check([&display, folder, name] {
                     test_support::run_command("import -display " + display + " -window root " + folder +
                                               "/" + name);
                 });
             }};
    // The fixture converts to persons_window_world& here because protected bases are accessible
    // inside its own tests.
    GetParam().talk(w, *this);
}

INSTANTIATE_TEST_SUITE_P(ranges, persons_window, testing::ValuesIn(window_ranges), window_range_name);

// Has no world of its own: the talks are played by the driver, and this test judges the pictures.
class persons_real_window : public testing::TestWithParam<WindowRange> {};

TEST_P(persons_real_window, under_xvfb) {
    WindowRange const& range = GetParam();
    // A machine without the screenshot tools skips the test instead of failing it.
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots(std::string("persons_") + range.name);
    // The filter spells out the driver's full name, such as ranges/persons_window.driver/00_19,
    // and has to follow any renaming of the prefix, the fixture or the test. ASSERT stops here on
    // failure, since without a finished driver the pictures below may not exist.
    ASSERT_TRUE(shots.run(std::string("ranges/persons_window.driver/") + range.name, shots_variable))
        << "the driver failed or did not finish";
    for (Shot const& shot : range.bright)
        EXPECT_GT(shots.mean(shot.name, shot.region), 0.05) << shot.name << " " << shot.region;
    for (Change const& change : range.changes)
        EXPECT_GT(shots.differing(change.from, change.to), 100) << change.what;
}

// Built from the same table and names as the driver's instances, so each window test finds the
// driver of its own range.
INSTANTIATE_TEST_SUITE_P(ranges, persons_real_window, testing::ValuesIn(window_ranges), window_range_name);

} // namespace
