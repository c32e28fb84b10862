// Persons 0 to 19 who trade: the cook's eggs, the inn, the potion sellers, the ring merchant and the
// gemstone dealer.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

// Seven eggs at 5 gold each go in a single pick, which leaves 0 eggs and 35 gold. The sell option
// stays on the list when the eggs are gone, so the same label can be picked twice, and the second
// pick must bring the scolding without paying again.
TEST_F(persons_00_19, the_cook_buys_every_egg_at_once_and_scolds_a_player_without_eggs) {
    Person& cook = add_person(0);
    Inventory::add(item::beetle_egg, 7);
    auto const shown =
        talk(cook, {"Ask about job.", "Ask about beetle eggs.", "Sell beetle eggs (for 5 gold each).",
                    "Sell beetle eggs (for 5 gold each).", "Leave."});
    EXPECT_EQ(cook.flags, orc_cook::asked_about_job | orc_cook::asked_about_eggs);
    // A sum of 35 could also be paid as 3 mithril and 5 gold, so both kinds of coin are counted
    // and not just the total.
    EXPECT_EQ(counts({item::beetle_egg, item::gold_coin, item::mithril_coin}), (std::vector<int>{0, 35, 0}))
        << "paid in gold coins";
    EXPECT_NE(after(shown, 2), after(shown, 3)) << "praise, then the scolding";
    EXPECT_NE(after(shown, 3).find("no eggs"), std::string::npos);
    EXPECT_EQ(shown.back().kind, Shown::screen) << "the cook has no farewell";
}

TEST_F(persons_00_19, the_inn_rests_for_three_gold_and_says_whether_it_helped) {
    Person& inn = add_person(1);
    // A hero with 1000 hit points and 100 mana has nothing to recover, so the first row gets the
    // plain narration. The second row lacks only hit points and the third only mana: either one is
    // enough for the other text. The third row pays 3 gold out of one mithril coin worth 10 and
    // gets 7 gold back. The last row is one coin short.
    struct Case {
        int gold, mithril, hit_points, mana;
        char const* narration; // null: refused
        int gold_after, mithril_after;
    } const cases[] = {
        {3, 0, 1000, 100, "You sleep comfortably.", 0, 0},
        {5, 0, 400, 100, "After a long sleep, you feel much better.", 2, 0},
        {0, 1, 1000, 10, "After a long sleep, you feel much better.", 7, 0},
        {2, 0, 400, 10, nullptr, 2, 0},
    };
    // The same innkeeper and hero serve all the rows, so purse, hit points, mana and pending
    // damage are set afresh each time. Without that, the -600 pending damage left by the second
    // row would still be there in the third.
    for (auto const& c : cases) {
        Inventory::clear();
        Inventory::add(item::gold_coin, c.gold);
        Inventory::add(item::mithril_coin, c.mithril);
        hero->hit_points = c.hit_points;
        hero->pending_damage = 0;
        hero->mana = c.mana;
        auto const shown = talk(inn, {"Rent room (for 3 gold).", "Leave."});
        SCOPED_TRACE(c.narration ? c.narration : "refused");
        EXPECT_EQ(counts({item::gold_coin, item::mithril_coin}),
                  (std::vector<int>{c.gold_after, c.mithril_after}));
        // A refusal shows no narration, so shown[1] is already the innkeeper's next screen. The
        // checks after this block count on a night's narration at that index, hence the continue.
        if (!c.narration) {
            EXPECT_EQ(shown[1].kind, Shown::screen) << "no night without the money";
            EXPECT_NE(shown[1].text.find("three gold"), std::string::npos);
            EXPECT_EQ(hero->mana, c.mana);
            EXPECT_EQ(hero->pending_damage, 0);
            continue;
        }
        ASSERT_EQ(shown[1].kind, Shown::narration);
        EXPECT_EQ(shown[1].picture, 53);
        EXPECT_EQ(shown[1].text, c.narration);
        EXPECT_EQ(hero->mana, hero->get_max_mana());
        // The night heals through negative pending damage: 400 hit points give 400 - 1000 = -600,
        // and a hero at 1000 gets 0.
        EXPECT_EQ(hero->pending_damage, c.hit_points - 1000);
        // The narration takes up index 1, so the screen after the night is shown[2] although only
        // one answer came before it.
        EXPECT_NE(shown[2].text, shown[0].text) << "the innkeeper's morning line";
    }
}

// The potion sellers' buy option on their main screen.
TEST_F(persons_00_19, the_potion_sellers_sell_one_for_ten_gold_while_the_money_lasts) {
    struct Seller {
        int index, potion;
        std::string name;
    } const sellers[] = {{2, item::mana_potion, "mana potion"}, {11, item::healing_potion, "healing potion"}};
    // The purse is worth 5 + 2 * 10 = 25 gold. Two potions bring it down to 15 and then 5, too
    // little for a third. Clearing the inventory gives the second seller the same start, with none
    // of the first seller's potions or change left over.
    for (auto const& s : sellers) {
        Inventory::clear();
        Inventory::add(item::gold_coin, 5);
        Inventory::add(item::mithril_coin, 2);
        Person& seller = add_person(s.index);
        // The label names the number already owned, so it changes after each purchase and every
        // pick has to use the wording of that moment.
        std::string const first = "Buy " + s.name + " (10 gold).";
        auto const shown = talk(seller, {first, "Buy " + s.name + " (10 gold; you already have 1).",
                                         "Buy " + s.name + " (10 gold; you already have 2).", "Leave."});
        EXPECT_EQ(counts({s.potion, item::gold_coin, item::mithril_coin}), (std::vector<int>{2, 5, 0}))
            << s.name;
        EXPECT_EQ(after(shown, 0), after(shown, 1)) << s.name;
        EXPECT_NE(after(shown, 1), after(shown, 2)) << s.name << ": the third is refused";
        EXPECT_EQ(shown[3].highlighted, 3) << "the buy option stays highlighted";
    }
}

// Each purchase takes two answers, one on the main screen and one on the list of rings. The even
// indices of shown up to 6 are therefore main screens, which carry the merchant's reply to the
// pick before, and 1, 3 and 5 are the ring lists.
TEST_F(persons_00_19, the_ring_merchant_sells_one_ring_a_pick_within_the_price_range) {
    Person& merchant = add_person(10);
    Inventory::add(item::gold_coin, 120);
    auto const shown =
        talk(merchant, {"Buy something.", "Buy ring of protection +3 (200 gold).", "Buy something.",
                        "Buy ring of protection +2 (100 gold).", "Buy something.", "Escape", "Leave."});
    EXPECT_EQ(shown[1].labels, (std::vector<std::string>{"Buy ring of protection +1 (50 gold).",
                                                         "Buy ring of protection +2 (100 gold).",
                                                         "Buy ring of protection +3 (200 gold)."}))
        << "no option to choose nothing";
    EXPECT_EQ(shown[1].highlighted, 0);
    EXPECT_EQ(shown[2].labels.back(), "Leave.") << "a pick closes the sub-screen";
    EXPECT_EQ(shown[5].labels[1], "Buy ring of protection +2 (100 gold; you already have 1).");
    std::vector<std::string> const answers{shown[2].text, shown[4].text, shown[6].text};
    EXPECT_NE(answers[0].find("price range"), std::string::npos);
    EXPECT_NE(answers[1], answers[0]);
    EXPECT_NE(answers[2], answers[1]) << "Escape: nothing for now";
    // The ring for 200 gold is beyond the 120 in the purse and costs nothing; the one for 100
    // leaves 20.
    EXPECT_EQ(counts({item::protection_ring_1, item::protection_ring_2, item::protection_ring_3,
                      item::gold_coin, item::mithril_coin}),
              (std::vector<int>{0, 1, 0, 20, 0}));
    EXPECT_EQ(shown.back().kind, Shown::speech);
}

// Three talks with one dealer, and the inventory carries over from each to the next: the topaz
// bought in the second is on sale in the third.
TEST_F(persons_00_19, the_gemstone_dealer_buys_at_half_what_he_asks) {
    Person& dealer = add_person(14);
    auto const bare = talk(dealer, {"Sell stone.", "Sell nothing.", "Sell stone.", "quit", "Leave."});
    EXPECT_EQ(bare[1].labels, (std::vector<std::string>{"Sell nothing."})) << "no stones, nothing to sell";
    EXPECT_EQ(bare[2].text, bare[4].text) << "nothing sold, by the option or a quit request";

    // The 40 gold and one mithril coin make exactly the 50 that a topaz costs, so the second pick
    // meets an empty purse.
    Inventory::add(item::gold_coin, 40);
    Inventory::add(item::mithril_coin, 1);
    auto const topaz = talk(dealer, {"Buy stone.", "Buy topaz (50 gold).", "Buy stone.",
                                     "Buy topaz (50 gold; you already have 1).", "Leave."});
    EXPECT_EQ(topaz[1].labels, (std::vector<std::string>{"Buy topaz (50 gold).", "Buy sapphire (100 gold).",
                                                         "Buy ruby (200 gold).", "Buy emerald (400 gold)."}));
    EXPECT_EQ(counts({item::topaz, item::gold_coin, item::mithril_coin}), (std::vector<int>{1, 0, 0}))
        << "money 50, all spent";
    EXPECT_NE(topaz[2].text, topaz[4].text) << "thanks, then keep to what you can afford";

    Inventory::add(item::ruby, 2);
    Inventory::add(item::emerald, 1);
    auto const sold =
        talk(dealer, {"Sell stone.", "Sell ruby for 100 gold (you have 2).", "Sell stone.",
                      "Sell emerald for 200 gold (you have 1).", "Sell stone.", "Escape", "Leave."});
    // Only stones the player holds are listed, in the order of the price list. There is no
    // sapphire, so ruby follows topaz directly.
    EXPECT_EQ(sold[1].labels,
              (std::vector<std::string>{"Sell topaz for 25 gold (you have 1).",
                                        "Sell ruby for 100 gold (you have 2).",
                                        "Sell emerald for 200 gold (you have 1).", "Sell nothing."}));
    // One ruby and the only emerald have been sold by now, so the ruby's count drops to 1 and the
    // emerald's line is gone.
    EXPECT_EQ(sold[5].labels,
              (std::vector<std::string>{"Sell topaz for 25 gold (you have 1).",
                                        "Sell ruby for 100 gold (you have 1).", "Sell nothing."}));
    // The two sales bring 100 + 200 = 300 gold, paid as 30 mithril coins into a purse that was
    // empty.
    EXPECT_EQ(counts({item::topaz, item::ruby, item::emerald, item::gold_coin, item::mithril_coin}),
              (std::vector<int>{1, 1, 0, 0, 30}))
        << "sales pay in mithril";
    EXPECT_EQ(sold[2].text, sold[4].text);
    EXPECT_EQ(sold[6].text, bare[2].text) << "Escape: no business done";
}

TEST_F(persons_00_19, the_gemstone_dealer_prices_every_stone) {
    struct Stone {
        int kind;
        std::string name;
        int asked, paid;
    } const stones[] = {{item::topaz, "topaz", 50, 25},
                        {item::sapphire, "sapphire", 100, 50},
                        {item::ruby, "ruby", 200, 100},
                        {item::emerald, "emerald", 400, 200}};
    Person& dealer = add_person(14);
    // Each round starts with the exact price, so the purchase leaves nothing and the money at the
    // end is the sale alone: 50 for a sapphire bought at 100. The sale's label says "you have 1",
    // which fits only if the purchase went through.
    for (auto const& s : stones) {
        Inventory::clear();
        Inventory::add(item::gold_coin, s.asked);
        talk(dealer,
             {"Buy stone.", "Buy " + s.name + " (" + std::to_string(s.asked) + " gold).", "Sell stone.",
              "Sell " + s.name + " for " + std::to_string(s.paid) + " gold (you have 1).", "Leave."});
        // Compared as a sum, because a sale may be paid in mithril and the mix of coins does not
        // matter here.
        EXPECT_EQ(Inventory::count_money(), s.paid) << s.name;
        EXPECT_EQ(Inventory::get_num(s.kind), 0) << s.name;
    }
}

} // namespace
