// Persons 20 to 39 who trade: Korus's rings of mana, Kitty's potions and ring buying, and Madame
// Needle's disguise.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

// A purchase, a refusal and a cancelled choice all lead back from the ring menu to the first menu,
// where the reply is shown as the new speech. Each case therefore yields four items: first menu,
// ring menu, first menu with the reply, and the farewell.
TEST_F(persons_20_39, korus_sells_one_ring_of_mana_a_visit_to_the_ring_menu) {
    struct Case {
        // A mithril coin counts as ten gold and is spent before gold. With 3 gold and 10 mithril,
        // a price of 100 takes all the mithril and leaves the 3 gold. With 9 gold and 19 mithril
        // the purse is worth 199, one short of 200, so nothing is taken.
        int gold, mithril;
        std::string answer;
        // The ring whose count is checked afterwards. The two cancelling cases name the cheapest
        // one, which 300 gold could have paid for, and expect to own none.
        int ring;
        std::vector<int> after; // ring, gold, mithril
        std::string reply;
    } const cases[] = {
        {50,
         0,
         "Buy ring of mana +20 (50 gold).",
         item::mana_ring_20,
         {1, 0, 0},
         "\"May it aid you on your journey.\""},
        {3,
         10,
         "Buy ring of mana +40 (100 gold).",
         item::mana_ring_40,
         {1, 3, 0},
         "\"May it aid you on your journey.\""},
        {5,
         20,
         "Buy ring of mana +70 (200 gold).",
         item::mana_ring_70,
         {1, 5, 0},
         "\"May it aid you on your journey.\""},
        {9,
         19,
         "Buy ring of mana +70 (200 gold).",
         item::mana_ring_70,
         {0, 9, 19},
         "\"I am sorry, but that ring is outside your price range.\""},
        {300, 0, "Escape", item::mana_ring_20, {0, 300, 0}, "\"Tell me when you change your mind.\""},
        {300, 0, "quit", item::mana_ring_20, {0, 300, 0}, "\"Tell me when you change your mind.\""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.answer + " with " + std::to_string(c.gold) + " gold");
        Person& korus = meet(21, Setting{}.item(item::gold_coin, c.gold).item(item::mithril_coin, c.mithril));
        // "Escape" and "quit" close only the ring menu when given there; the talk goes on, so
        // "Leave." is still needed to end it in all six cases.
        auto const shown = play(korus, {"Buy something.", c.answer, "Leave."});
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[1].text, "\"Which ring are you interested in?\"");
        EXPECT_EQ(shown[1].labels, (std::vector<std::string>{"Buy ring of mana +20 (50 gold).",
                                                             "Buy ring of mana +40 (100 gold).",
                                                             "Buy ring of mana +70 (200 gold)."}))
            << "three rings and nothing else";
        EXPECT_EQ(shown[2].text, c.reply);
        // The highlight returns to the option that led into the ring menu, the fourth of the first
        // menu, and not to the place of the ring chosen inside it.
        EXPECT_EQ(shown[2].highlighted, 3) << "\"Buy something.\" again";
        // The counts come back in the order in which the items are asked for, which has to match
        // the order noted at the field.
        EXPECT_EQ(counts({c.ring, item::gold_coin, item::mithril_coin}), c.after);
    }
}

// Owning a ring is no bar to buying another. The label is built anew at each opening of the menu:
// it says 1 at first and 2 after the first purchase. The 100 gold pay for exactly two rings at 50,
// which ends at three rings and no gold.
TEST_F(persons_20_39, korus_sells_a_ring_already_owned_and_counts_it_in_the_label) {
    Person& korus = meet(21, Setting{}.item(item::gold_coin, 100).item(item::mana_ring_20, 1));
    auto const shown =
        play(korus, {"Buy something.", "Buy ring of mana +20 (50 gold; you already have 1).",
                     "Buy something.", "Buy ring of mana +20 (50 gold; you already have 2).", "Leave."});
    EXPECT_EQ(counts({item::mana_ring_20, item::gold_coin}), (std::vector<int>{3, 0}));
}

// The purse starts at 4 gold and 2 mithril, worth 24. The first potion costs 12 and leaves 12, so
// the second, at 13, is refused by a single gold coin. Screens at odd positions are the potion
// menu and those at even positions the first menu with Kitty's reply.
TEST_F(persons_20_39, kitty_sells_potions_while_the_money_lasts) {
    Person& kitty = meet(36, Setting{}.item(item::gold_coin, 4).item(item::mithril_coin, 2));
    auto const shown = play(kitty, {"Buy something.", "Buy healing potion (12 gold).", "Buy something.",
                                    "Buy mana potion (13 gold).", "Buy something.", "Escape", "Goodbye."});
    EXPECT_EQ(shown[1].labels,
              (std::vector<std::string>{"Buy healing potion (12 gold).", "Buy mana potion (13 gold)."}));
    EXPECT_EQ(shown[2].text, "\"We have a deal.\"");
    // The 12 gold are paid with one mithril coin for the ten and two gold coins for the rest, so 4
    // gold and 2 mithril become 2 and 1.
    EXPECT_EQ(counts({item::healing_potion, item::gold_coin, item::mithril_coin}),
              (std::vector<int>{1, 2, 1}))
        << "a mithril coin and two gold coins";
    EXPECT_EQ(shown[4].text, "\"Come back when you have the money.\"") << "12 left for a 13 gold potion";
    EXPECT_EQ(Inventory::get_num(item::mana_potion), 0);
    EXPECT_EQ(shown[6].text, "Kitty shrugs.  \"Suit yourself.  Other customers will come.\"");
    EXPECT_EQ(shown.back().text, "\"Bye.\"");
}

// The +4 ring is held twice and sold once, so its count falls from 2 to 1, while the +1 ring goes
// down to none and the +100 ring is never sold. Each sale returns to the first menu, which is why
// "Sell something." is chosen anew.
TEST_F(persons_20_39, kitty_buys_one_held_ring_a_visit_and_pays_in_mithril) {
    Person& kitty = meet(36, Setting{}
                                 .item(item::protection_ring_1, 1)
                                 .item(item::protection_ring_4, 2)
                                 .item(item::mana_ring_100, 1));
    auto const shown =
        play(kitty, {"Sell something.", "Sell ring of protection +4 for 200 gold (you have 2).",
                     "Sell something.", "Sell ring of protection +1 for 25 gold (you have 1).",
                     "Sell something.", "Sell nothing.", "Goodbye."});
    EXPECT_EQ(shown[1].text, "\"What do you want to get rid of?\"");
    // The list holds only rings in the player's possession, with protection rings before mana
    // rings, and each label carries its own count. "Sell nothing." closes the list whatever is
    // held.
    EXPECT_EQ(shown[1].labels, (std::vector<std::string>{
                                   "Sell ring of protection +1 for 25 gold (you have 1).",
                                   "Sell ring of protection +4 for 200 gold (you have 2).",
                                   "Sell ring of mana +100 for 200 gold (you have 1).", "Sell nothing."}));
    EXPECT_EQ(shown[2].text, "\"A pleasure doing business with you.\"");
    EXPECT_EQ(shown[6].text, "\"Too bad.  No business today, then.\"");
    // The sales bring 200 and 25 gold, 225 together, paid as 22 mithril coins and 5 gold coins.
    EXPECT_EQ(counts({item::protection_ring_1, item::protection_ring_4, item::mana_ring_100, item::gold_coin,
                      item::mithril_coin}),
              (std::vector<int>{0, 1, 1, 5, 22}));
}

// The player does hold two rings here, each of a kind just beyond those Kitty buys. The item
// numbers of a ring family run on without gaps, so adding 1 to the +4 protection ring gives +5,
// and adding 4 to the +20 mana ring gives +150.
TEST_F(persons_20_39, kitty_with_no_rings_offers_only_to_sell_nothing) {
    Person& kitty = meet(36, Setting{}.item(item::protection_ring_4 + 1, 1).item(item::mana_ring_20 + 4, 1));
    auto const shown = play(kitty, {"Sell something.", "Escape", "Goodbye."});
    EXPECT_EQ(shown[1].labels, (std::vector<std::string>{"Sell nothing."})) << "+5 and +150 are not bought";
    EXPECT_EQ(shown[2].text, "\"Too bad.  No business today, then.\"");
}

// Each case tries to buy twice in one talk, so a single run shows both the first reply and what
// happens to a player who already has the garment.
TEST_F(persons_20_39, madame_needle_sells_one_disguise_for_ten_gold) {
    struct Case {
        // Pairs of item and number held. A vector lets a case give just the items it needs; what
        // it leaves out, such as mithril in the first case, is expected to be zero at the end.
        std::vector<std::pair<int, int>> items;
        std::string reply;
        std::vector<int> after; // disguise, gold, mithril
    } const cases[] = {
        {{{item::gold_coin, 10}}, "She hands you the garment.  \"Wear it well, dear.\"", {1, 0, 0}},
        {{{item::gold_coin, 25}, {item::mithril_coin, 1}},
         "She hands you the garment.  \"Wear it well, dear.\"",
         {1, 25, 0}},
        {{{item::gold_coin, 9}}, "You don't have enough money.", {0, 9, 0}},
        {{{item::gold_coin, 30}, {item::disguise, 1}},
         "\"What is wrong with the one you have?\"",
         {1, 30, 0}},
    };
    for (auto const& c : cases) {
        Person& needle = meet(38, Setting{}.items(c.items));
        // The two questions must come first, since the sale is offered only after the job and then
        // the disguise have been asked about. Of the screens kept, number 2 describes the
        // disguise, 3 answers the first attempt and 4 the second.
        auto const shown =
            screens(play(needle, {"Ask about job.", "Ask about disguise.", "Buy disguise (10 gold).",
                                  "Buy disguise (10 gold).", "Goodbye."}));
        EXPECT_TRUE(shown[2].text.find("ten gold coins") != std::string::npos);
        EXPECT_EQ(shown[3].text, c.reply);
        // Taken after both attempts, so it also proves that the second one cost nothing. With 25
        // gold and a mithril coin, the coin pays for the garment and the 25 gold remain, although
        // they would have bought another.
        EXPECT_EQ(counts({item::disguise, item::gold_coin, item::mithril_coin}), c.after) << c.reply;
        // The case with 9 gold is left out because the player still has no disguise there. In the
        // first case the purse is empty by now, yet the reply is about the garment owned:
        // possession is looked at before money.
        if (c.after[0] == 1) {
            EXPECT_EQ(shown[4].text, "\"What is wrong with the one you have?\"") << "only one is sold";
        }
    }
}

} // namespace
