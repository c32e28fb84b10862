// Persons 60 to 80 who trade: the outlaw wizard's lesson, the antique rings, the gem merchants of
// Starsand and Frostburg, the boot seller and the dragon who buys rings.
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

// Plays trading talks with persons of the game and checks the replies, the option lists, and the
// coins and goods left afterwards. Each test puts money or goods in the shared Inventory, adds a
// person by index and hands talk() a list of answers; what comes back is read by position, so that
// shown[0] is the opening and shown[n] is what the n-th answer led to. Because the Inventory
// outlives a single talk, tests that run through a table clear it between rows, while others let
// one talk build on what the last one left.
bool mentions(std::string const& text, std::string const& words) {
    return text.find(words) != std::string::npos;
}

TEST_F(persons_60_80, the_outlaw_wizard_teaches_the_lightning_bolt_for_three_hundred) {
    // A mithril coin counts as ten gold: 9 gold and 29 mithril make 299, one short of the price,
    // while 30 mithril alone pay it exactly. 305 gold leave 5.
    struct Case {
        int gold, mithril;
        std::uint16_t known;
        char const* choice; // on the offer; null when there is no offer
        char const* answer;
        int gold_after, mithril_after;
    } const cases[] = {
        {9, 29, 0, "Yes.", "\"Fool!  You don't have enough money.\"", 9, 29},
        {0, 30, 0, "Yes.", "You learn the lightning bolt spell.", 0, 0},
        {305, 0, 0, "Yes.", "You learn the lightning bolt spell.", 5, 0},
        {500, 0, 0, "No.", "\"Perhaps some other time.\"", 500, 0},
        {500, 0, 0, "Escape", "\"Perhaps some other time.\"", 500, 0},
        {500, 0, 0, "quit", "\"Perhaps some other time.\"", 500, 0},
        {500, 0, spell::lightning_bolt, nullptr, "\"I have no new spells to teach you.\"", 500, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.mithril) + " mithril");
        Inventory::clear();
        Inventory::add(item::gold_coin, c.gold);
        Inventory::add(item::mithril_coin, c.mithril);
        // Assigned rather than or-ed in, so a lightning bolt learned in one case is forgotten
        // before the next. The cast is there because | on these operands yields an int.
        hero->known_spells = static_cast<std::uint16_t>(0x02 | c.known);
        Person& gerhard = add_person(70);
        std::vector<std::string> answers{"Ask about name.", "Ask about spells."};
        // Without an offer there is nothing to choose, so the talk goes from the spells question
        // straight to "Goodbye.".
        if (c.choice) answers.push_back(c.choice);
        answers.push_back("Goodbye.");
        auto const shown = talk(gerhard, answers);
        if (c.choice) {
            EXPECT_EQ(shown[2].labels, (std::vector<std::string>{"Yes.", "No."}));
            EXPECT_TRUE(mentions(shown[2].text, "300 gold")) << shown[2].text;
        }
        // Counted from the end because the length varies: the reply before the farewell is
        // shown[3] when an offer was answered and shown[2] when there was none.
        EXPECT_EQ(shown[shown.size() - 2].text, c.answer);
        EXPECT_EQ(counts({item::gold_coin, item::mithril_coin}),
                  (std::vector<int>{c.gold_after, c.mithril_after}));
        // The lesson counts as bought when the purse lost value: {0, 30} falls from 300 to 0, {9,
        // 29} stays at 299. A spell known beforehand must still be known although nothing was
        // paid.
        bool const learned = c.gold_after + 10 * c.mithril_after < c.gold + 10 * c.mithril;
        EXPECT_EQ((hero->known_spells & spell::lightning_bolt) != 0, learned || c.known);
    }
}

TEST_F(persons_60_80, the_antique_seller_sells_four_rings_and_has_no_way_out_but_escape) {
    Person& arshad = add_person(71);
    // One gold short of the cheapest ring, so the first purchase is refused and the same 249 gold
    // are still there at the end.
    Inventory::add(item::gold_coin, 249);
    // The three visits to the list end in a refused purchase, "Escape" and "quit". The lists are
    // poor[1], [3] and [5], the replies to them poor[2], [4] and [6].
    auto const poor = talk(arshad, {"Buy something.", "Buy ring of mana +70 (250 gold).", "Buy something.",
                                    "Escape", "Buy something.", "quit", "Leave."});
    EXPECT_EQ(poor[1].labels, (std::vector<std::string>{"Buy ring of mana +70 (250 gold).",
                                                        "Buy ring of mana +100 (500 gold).",
                                                        "Buy ring of protection +3 (250 gold).",
                                                        "Buy ring of protection +4 (500 gold)."}));
    EXPECT_EQ(poor[1].highlighted, 0);
    EXPECT_TRUE(mentions(poor[2].text, "fool")) << poor[2].text;
    EXPECT_TRUE(mentions(poor[4].text, "ready to make a purchase")) << poor[4].text;
    // Leaving the list by "quit" must bring the same words as leaving it by "Escape".
    EXPECT_EQ(poor[6].text, poor[4].text);
    EXPECT_EQ(Inventory::get_num(item::gold_coin), 249);

    struct Case {
        char const* label;
        int item;
        int gold_after;
    } const cases[] = {
        {"Buy ring of mana +70 (250 gold).", item::mana_ring_70, 1250},
        {"Buy ring of mana +100 (500 gold).", item::mana_ring_100, 1000},
        {"Buy ring of protection +3 (250 gold).", item::protection_ring_3, 1250},
        {"Buy ring of protection +4 (500 gold).", item::protection_ring_4, 1000},
    };
    for (auto const& c : cases) {
        // Clears away the ring and the change of the previous row; otherwise the 1250 gold left by
        // the first purchase would be added to the next 1500.
        Inventory::clear();
        Inventory::add(item::gold_coin, 1500);
        auto const bought = talk(arshad, {"Buy something.", c.label, "Leave."});
        EXPECT_EQ(bought[2].text, "\"We have a deal.\"") << c.label;
        EXPECT_EQ(counts({c.item, item::gold_coin}), (std::vector<int>{1, c.gold_after})) << c.label;
    }
}

// Prices from the player's side: buy is what the player pays for a stone, sell what the player
// gets for it, which is half in each row.
struct GemRow {
    char const* name;
    int item;
    int buy, sell;
};

GemRow const gem_table[] = {
    {"topaz", item::topaz, 50, 25},
    {"sapphire", item::sapphire, 100, 50},
    {"ruby", item::ruby, 200, 100},
    {"emerald", item::emerald, 400, 200},
};

// For each merchant and stone, one talk fails for want of a single coin and a second, with that
// coin added, buys the stone and sells it back. With topaz the purse goes 49, 50, 0, 25.
TEST_F(persons_60_80, both_gem_merchants_trade_every_row_of_the_gem_table) {
    struct Merchant {
        int index;
        char const *bought, *sold;
    } const merchants[] = {
        {72, "\"May it please you.\"", "\"It has been a pleasure doing business with you.\""},
        {80, "\"May it please you.\"", "\"All right.\""}};
    for (auto const& merchant : merchants)
        for (auto const& gem : gem_table) {
            SCOPED_TRACE(std::to_string(merchant.index) + " " + gem.name);
            Inventory::clear();
            Inventory::add(item::gold_coin, gem.buy - 1);
            Person& person = add_person(merchant.index);
            // The labels are rebuilt from the row because an answer has to match the option shown.
            // The selling label also carries the number held, which is 1 right after the purchase.
            std::string const buy =
                std::string("Buy ") + gem.name + " (" + std::to_string(gem.buy) + " gold).";
            std::string const sell =
                std::string("Sell ") + gem.name + " for " + std::to_string(gem.sell) + " gold (you have 1).";
            auto const poor = talk(person, {"Buy stone.", buy, "Leave."});
            EXPECT_EQ(poor[1].labels.size(), 4u) << "no leave option";
            EXPECT_NE(poor[2].text, merchant.bought);
            EXPECT_EQ(counts({gem.item, item::gold_coin}), (std::vector<int>{0, gem.buy - 1}));

            // Added to what the refused purchase left untouched, this makes exactly the price, so
            // the purchase empties the purse.
            Inventory::add(item::gold_coin, 1);
            // Positions in traded: [1] the stones for sale, [2] the purchase, [3] the selling
            // list, [4] the sale, [5] the selling list again, [6] the reply to "Sell nothing.".
            auto const traded = talk(
                person, {"Buy stone.", buy, "Sell stone.", sell, "Sell stone.", "Sell nothing.", "Leave."});
            EXPECT_EQ(traded[2].text, merchant.bought);
            EXPECT_EQ(traded[3].labels, (std::vector<std::string>{sell, "Sell nothing."}));
            EXPECT_EQ(traded[4].text, merchant.sold);
            EXPECT_EQ(traded[5].labels, (std::vector<std::string>{"Sell nothing."}))
                << "the last one is gone";
            EXPECT_NE(traded[6].text, merchant.sold);
            EXPECT_EQ(Inventory::get_num(gem.item), 0);
            // The purchase left no money, so the total is the selling price alone.
            EXPECT_EQ(Inventory::count_money(), gem.sell);
        }
}

TEST_F(persons_60_80, a_merchant_that_was_left_without_a_deal_says_so_in_its_own_words) {
    for (int index : {72, 80}) {
        Person& person = add_person(index);
        // The single ruby gives the selling list something to offer, so "quit" turns down a real
        // sale and the ruby must still be there afterwards.
        Inventory::clear();
        Inventory::add(item::ruby, 1);
        auto const shown = talk(person, {"Buy stone.", "Escape", "Sell stone.", "quit", "Leave."});
        EXPECT_NE(shown[2].text, shown[4].text) << index;
        EXPECT_EQ(Inventory::get_num(item::ruby), 1);
    }
}

TEST_F(persons_60_80, the_boot_seller_sells_a_pair_to_anyone_with_a_hundred_gold_even_a_second) {
    Person& enold = add_person(73);
    Inventory::add(item::gold_coin, 99);
    // 99 gold and 10 mithril are worth 199. After paying 100 the purse must hold 99 gold and no
    // mithril, so the mithril goes and the gold stays, one coin short of a second pair.
    Inventory::add(item::mithril_coin, 10);
    auto const shown = talk(enold, {"Buy traction boots (100 gold).",
                                    "Buy traction boots (100 gold; you already have 1).", "Leave."});
    EXPECT_EQ(shown[1].text, "\"We have a deal.\"");
    EXPECT_EQ(shown[1].highlighted, 3);
    EXPECT_TRUE(mentions(shown[2].text, "not enough gold")) << shown[2].text;
    EXPECT_EQ(counts({item::traction_boots, item::gold_coin, item::mithril_coin}),
              (std::vector<int>{1, 99, 0}));
    Inventory::add(item::gold_coin, 1);
    talk(enold, {"Buy traction boots (100 gold; you already have 1).", "Leave."});
    EXPECT_EQ(counts({item::traction_boots, item::gold_coin}), (std::vector<int>{2, 0}));
}

TEST_F(persons_60_80, vorgath_buys_the_eight_lesser_rings_and_no_others) {
    struct Row {
        char const* name;
        int item, price;
    } const rings[] = {
        {"ring of protection +1", item::protection_ring_1, 25},
        {"ring of protection +2", item::protection_ring_2, 50},
        {"ring of protection +3", item::protection_ring_3, 100},
        {"ring of protection +4", item::protection_ring_4, 200},
        {"ring of mana +20", item::mana_ring_20, 25},
        {"ring of mana +40", item::mana_ring_40, 50},
        {"ring of mana +70", item::mana_ring_70, 100},
        {"ring of mana +100", item::mana_ring_100, 200},
    };
    // Both flags are set beforehand, so the talk can open with "Sell something." without the
    // questions that lead up to it.
    Person& vorgath = add_person(79, blue_dragon::asked_about_job | blue_dragon::asked_about_magic_items);
    // These two rings stay in the Inventory throughout and must not appear in a selling list,
    // neither now nor beside the eight he does buy.
    Inventory::add(item::protection_ring_5, 1);
    Inventory::add(item::mana_ring_150, 1);
    auto const none = talk(vorgath, {"Sell something.", "Sell nothing.", "Goodbye."});
    EXPECT_EQ(none[1].labels, (std::vector<std::string>{"Sell nothing."}));
    EXPECT_TRUE(mentions(none[2].text, "Make up your mind")) << none[2].text;

    // The expected selling list, in table order with the refusal last. It is built while the rings
    // are handed out, one of each.
    std::vector<std::string> offered;
    for (auto const& ring : rings) {
        Inventory::add(ring.item, 1);
        offered.push_back(std::string("Sell ") + ring.name + " for " + std::to_string(ring.price) +
                          " gold (you have 1).");
    }
    offered.push_back("Sell nothing.");
    int money = 0;
    for (auto const& ring : rings) {
        std::string const label =
            std::string("Sell ") + ring.name + " for " + std::to_string(ring.price) + " gold (you have 1).";
        auto const sold = talk(vorgath, {"Sell something.", label, "Goodbye."});
        EXPECT_EQ(sold[1].labels, offered);
        EXPECT_EQ(sold[2].text, "\"A fair trade.\"");
        money += ring.price;
        EXPECT_EQ(Inventory::get_num(ring.item), 0) << ring.name;
        EXPECT_EQ(Inventory::count_money(), money) << ring.name;
        // Rings are sold in table order, so the one just sold is at the front. The money runs 25,
        // 75, 175, 375, 400, 450, 550, 750.
        offered.erase(offered.begin());
    }
    EXPECT_EQ(counts({item::protection_ring_5, item::mana_ring_150}), (std::vector<int>{1, 1}));
}

} // namespace
