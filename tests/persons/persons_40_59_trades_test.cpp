// Persons 40 to 59 who take money: the inns of Frostburg and Starsand, the fortune teller and the
// alchemist.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

constexpr char refreshed[] = "After a good night's rest, you feel much better.";
constexpr char comfortable[] = "You sleep comfortably.";

// Each row pays for one night, or fails to, and checks the money, the message and the hero's
// state. The night is "comfortable" when health and mana were already full, and "refreshed" when
// either was short.
TEST_F(persons_40_59, the_inns_rest_the_player_for_their_price_and_say_whether_it_helped) {
    disguise();
    struct Case {
        int index;
        // A mana of -1 stands for the hero's maximum, which is known only at run time.
        int gold, mithril, hit_points, mana;
        char const* narration; // null: refused
        // A mithril coin is changed into ten gold when the gold falls short: 3 gold and 1 mithril
        // less a price of 4 leave 9 gold. With enough gold the mithril stays whole, so 5 gold and
        // 2 mithril less 5 leave 0 and 2.
        int gold_after, mithril_after;
    } const cases[] = {
        {51, 4, 0, 1000, -1, comfortable, 0, 0}, {51, 6, 0, 400, -1, refreshed, 2, 0},
        {51, 3, 1, 1000, 0, refreshed, 9, 0},    {51, 3, 0, 400, 0, nullptr, 3, 0},
        {54, 5, 2, 1000, -1, comfortable, 0, 2}, {54, 0, 1, 1000, 0, refreshed, 5, 0},
        {54, 4, 0, 400, 0, nullptr, 4, 0},
    };
    for (auto const& c : cases) {
        Person& inn = add_person(c.index);
        Inventory::clear();
        // Clearing the inventory took the disguise away, and without it the innkeeper would offer
        // no room.
        disguise();
        Inventory::add(item::gold_coin, c.gold);
        Inventory::add(item::mithril_coin, c.mithril);
        hero->hit_points = c.hit_points;
        hero->pending_damage = 0;
        int const mana = c.mana < 0 ? hero->get_max_mana() : c.mana;
        hero->mana = mana;
        std::string const room = c.index == 51 ? "Rent room (for 4 gold)." : "Rent room (for 5 gold).";
        // shown[0] is the first menu and shown[1] the answer to the room request. After a paid
        // night shown[2] is the menu again, from which "Leave." is chosen.
        auto const shown = talk(inn, {room, "Leave."});
        SCOPED_TRACE(std::to_string(c.index) + ": " + (c.narration ? c.narration : "refused"));
        EXPECT_EQ(counts({item::gold_coin, item::mithril_coin}),
                  (std::vector<int>{c.gold_after, c.mithril_after}));
        if (!c.narration) {
            EXPECT_EQ(shown[1].kind, Shown::screen) << "no night without the money";
            EXPECT_TRUE(mentions(shown[1].text, c.index == 51 ? "don't have enough money" : "five gold"));
            EXPECT_EQ(hero->mana, mana);
            EXPECT_EQ(hero->pending_damage, 0);
            // A refusal stays on the menu, so the checks of the night below do not apply.
            continue;
        }
        ASSERT_EQ(shown[1].kind, Shown::narration);
        EXPECT_EQ(shown[1].picture, 53);
        EXPECT_EQ(shown[1].text, c.narration);
        EXPECT_EQ(hero->mana, hero->get_max_mana());
        // Healing may be held as negative pending damage, so the difference is checked: 400 hit
        // points with -600 pending count as 1000.
        EXPECT_EQ(hero->hit_points - hero->pending_damage, 1000);
        ASSERT_EQ(shown[2].kind, Shown::screen) << "the talk goes on after the night";
        EXPECT_TRUE(mentions(shown[2].text, "morning"));
        // Counted from 0, this is the room option the player has just used.
        EXPECT_EQ(shown[2].highlighted, 3);
    }
}

TEST_F(persons_40_59, the_fortune_teller_takes_one_gold_until_she_is_the_red_lady) {
    disguise();
    Person& emerella = add_person(56);
    // The sisters stage decides whether she charges: at 0 and -1 she takes the coin, at 1 she
    // refuses it. One mithril alone pays as ten gold, leaving 9.
    struct Case {
        int sisters, gold, mithril;
        char const* words;
        int gold_after, mithril_after;
    } const cases[] = {
        {0, 0, 1, "glorious future", 9, 0},           {0, 3, 0, "glorious future", 2, 0},
        {0, 0, 0, "You don't have any money.", 0, 0}, {1, 3, 1, "Keep your money", 3, 1},
        {-1, 1, 0, "glorious future", 0, 0},
    };
    for (auto const& c : cases) {
        Inventory::clear();
        disguise();
        quest_stages[quest::sisters] = c.sisters;
        Inventory::add(item::gold_coin, c.gold);
        Inventory::add(item::mithril_coin, c.mithril);
        auto const shown = talk(emerella, {"Pay to see future (1 gold).", "Leave."});
        SCOPED_TRACE(c.words);
        EXPECT_TRUE(mentions(after(shown, 0), c.words)) << after(shown, 0);
        EXPECT_EQ(counts({item::gold_coin, item::mithril_coin}),
                  (std::vector<int>{c.gold_after, c.mithril_after}));
        // Paying for a prophecy, or being refused one, must not advance the quest.
        EXPECT_EQ(quest_stages[quest::sisters], c.sisters);
    }
}

// The purse is worth 60 gold. Sleeping and healing potions bring 40 gold down to 20 and then 5;
// the mana potion needs both mithril coins, 5 + 20 - 20, leaving 5 gold again. After n choices the
// reply is shown[n], so shown[8] is the failed second mana potion.
TEST_F(persons_40_59, the_alchemist_sells_three_potions_one_at_a_time) {
    disguise();
    Person& sahl = add_person(58);
    Inventory::add(item::gold_coin, 40);
    Inventory::add(item::mithril_coin, 2);
    auto const shown =
        talk(sahl, {"Buy something.", "Buy sleeping potion (20 gold).", "Buy something.",
                    "Buy healing potion (15 gold).", "Buy something.", "Buy mana potion (20 gold).",
                    "Buy something.", "Buy mana potion (20 gold; you already have 1).", "Buy something.",
                    "Escape", "Buy something.", "quit", "Leave."});
    EXPECT_EQ(shown[1].text, "\"What kind of potion would you like?\"");
    EXPECT_EQ(shown[1].labels,
              (std::vector<std::string>{"Buy healing potion (15 gold).", "Buy sleeping potion (20 gold).",
                                        "Buy mana potion (20 gold)."}))
        << "and nothing else";
    EXPECT_EQ(shown[1].highlighted, 0);
    EXPECT_EQ(shown[2].text, "\"May it serve you well.\"");
    EXPECT_EQ(shown[2].highlighted, 3) << "back on the main menu with \"Buy something.\"";
    EXPECT_EQ(shown[8].text, "You don't have enough money.") << "5 gold left for a 20 gold potion";
    EXPECT_EQ(shown[10].text, "\"Tell me when you change your mind.\"");
    EXPECT_EQ(shown[12].text, shown[10].text) << "a quit request answers as Escape";
    // The second mana potion was refused, so its count stays at 1 and the last 5 gold are
    // untouched.
    EXPECT_EQ(counts({item::healing_potion, item::sleeping_potion, item::mana_potion, item::gold_coin,
                      item::mithril_coin}),
              (std::vector<int>{1, 1, 1, 5, 0}));
    EXPECT_EQ(shown.back().kind, Shown::speech) << "his farewell";
}

} // namespace
