// Persons 20 to 39 on the real pictures: every text and option list their talks can show fits the
// screen, and one talk in a real window.
#include "game/persons/person.hpp"
#include "persons/persons_world.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// One talk to play: meet() prepares the person from index and setting, and play() gives the
// answers in order. An answer has to match the label as it reads at that moment. Person 21's tour
// starts with 300 gold, buys rings for 50 and 200, and so must ask for the second +70 ring as "you
// already have 1"; with 50 gold left, that pick shows the refusal.
struct Tour {
    int index;
    Setting setting;
    std::vector<std::string> answers;
};

// The four lowest flag bits. Two tours of person 27 start with them set, to reach her words at
// later quest stages without asking everything again.
constexpr std::uint32_t all = 0x0F;
// Pairs of item kind and count. Two of each of the eight rings fill person 36's selling list. That
// tour starts without gold, so the potion for 12 is refused; selling one ring for 200 then pays
// for the potion at 13.
std::vector<std::pair<int, int>> const every_ring{{2, 2},  {3, 2},  {4, 2},  {5, 2},
                                                  {49, 2}, {50, 2}, {51, 2}, {52, 2}};

// Talks that between them show every greeting, answer, sub-screen, narration and farewell.
Tour const tours[] = {
    {20, {}, {"Ask name.", "Ask about job.", "Goodbye."}},
    {21,
     Setting{}.item(item::gold_coin, 300),
     {"Ask name.", "Ask about job.", "Ask about wares.", "Buy something.", "Buy ring of mana +20 (50 gold).",
      "Buy something.", "Escape", "Buy something.", "Buy ring of mana +70 (200 gold).", "Buy something.",
      "Buy ring of mana +70 (200 gold; you already have 1).", "Leave."}},
    {22,
     Setting{}.item(item::drum, 1),
     {"Ask name.", "Ask about job.", "Ask about music.", "Ask about drum.", "Give drum.", "Ask about music.",
      "Ask about drum.", "Goodbye."}},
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
    {27, Setting{}.with_flags(all).stage(quest::mother, 1), {"Ask name.", "Goodbye."}},
    {27, Setting{}.with_flags(all).stage(quest::mother, 2), {"Ask name.", "Goodbye."}},
    {28, {}, {"Ask name.", "Goodbye."}},
    {29,
     Setting{}.stage(quest::main, 5),
     {"Ask name.", "Ask about Celestia.", "Say that Lena sent you.", "Ask name.", "Ask about Celestia.",
      "Goodbye."}},
    {29, Setting{}.with_flags(0x01).item(item::healing_potion, 1), {"Give healing potion."}},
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
     {"Ask about name.", "Ask about job.", "Ask about Celestia.", "Ask about swamp.", "Ask about old hag.",
      "Goodbye."}},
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
     Setting{}.with_flags(0x03).item(item::gold_coin, 10),
     {"Buy disguise (10 gold).", "Buy disguise (10 gold).", "Goodbye."}},
    {39,
     Setting{}.stage(quest::celestia, 7),
     {"Ask about name.", "Ask about job.", "Ask about village.", "Ask about sword.", "Ask about spells.",
      "Ask about Skoros.", "Goodbye."}},
};

class persons_20_39_layout : public game_test::Shell, protected persons_world {};

// Nothing is checked about what the persons say, only that layout_problems() finds no fault with
// what was shown. A new text or option is covered once some tour reaches it, so the table has to
// grow with the talks.
TEST_F(persons_20_39_layout, every_screen_of_every_tour_fits_beside_the_portrait) {
    std::size_t screens_shown = 0;
    for (auto const& tour : tours) {
        SCOPED_TRACE("person " + std::to_string(tour.index));
        auto const shown = play(meet(tour.index, tour.setting), tour.answers);
        EXPECT_EQ(layout_problems(shown), std::vector<std::string>{});
        screens_shown += shown.size();
    }
    // Talks that showed nothing would have no layout problems either. One entry per tour would
    // only equal the size of the table, so at least some talks must have gone past their first
    // screen.
    EXPECT_GT(screens_shown, std::size(tours)) << "the tours were played";
}

// Holds the folder for the pictures and also serves as the switch: the driver skips itself when
// the variable is not set.
constexpr char shots_variable[] = "TAVRENK_PERSONS_20_39_SHOTS";

// The class and test names form the string "persons_20_39_window.driver" that the real_window test
// passes to run(), so renaming either one means changing that string too.
class persons_20_39_window : public game_test::Shell, protected persons_world {};

// Madame Needle shows her disguise, in the window the next test opens.
TEST_F(persons_20_39_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.madame_needle_under_xvfb";
    std::string const display = std::getenv("DISPLAY");
    // Grabs the root window of the whole display, so the picture shows what really reached the
    // screen, and saves it in the folder under the given name.
    auto const shoot = [&](char const* name) {
        test_support::run_command("import -display " + display + " -window root " + folder + "/" + name);
    };
    // Flag 0x01 is set beforehand and 0x02 is not, so the 0x03 at the end can only come from the
    // question asked in this talk.
    Person& needle = meet(38, Setting{}.with_flags(0x01).stage(quest::main, 5));

    // The whole script is laid down before interact() starts, since that call returns only when
    // the talk is over. Each shot stands after the ticks that follow a key press and before the
    // next key.
    test_support::scripted_input input;
    game_test::probed_input probe(input);
    probe.single_ticks(2);
    probe.check([&] { shoot("greeting.png"); });
    // Two steps down from the first option reach the third, the question about the disguise, and
    // Return picks it.
    input.key_down(SDLK_DOWN).key_down(SDLK_DOWN).key_down(SDLK_RETURN);
    probe.single_ticks(2);
    probe.check([&] { shoot("disguise.png"); });
    input.key_down(SDLK_ESCAPE);
    probe.single_ticks(2);
    probe.check([&] { shoot("farewell.png"); });
    // Escape has ended the choices and brought up the farewell; this key dismisses it so that
    // interact() can return.
    input.key_down(SDLK_SPACE);
    needle.interact();
    // Keys left over would mean that the talk ended sooner than the script expected.
    EXPECT_TRUE(input.done());
    EXPECT_EQ(needle.flags, 0x03u) << "the disguise was asked about";
}

TEST(real_window, madame_needle_under_xvfb) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("persons_20_39");
    // An ASSERT, because the comparisons below need the pictures that the driver writes.
    ASSERT_TRUE(shots.run("persons_20_39_window.driver", shots_variable))
        << "the driver failed or did not finish";
    // Her portrait at the top right; the answer and then the farewell replace the greeting.
    EXPECT_GT(shots.mean("greeting.png", "128x128+1136+16"), 0.05);
    // If a key press had no effect, the two shots would show the same screen and hardly differ.
    EXPECT_GT(shots.differing("greeting.png", "disguise.png"), 100);
    EXPECT_GT(shots.differing("disguise.png", "farewell.png"), 100);
}

} // namespace
