// The script toolkit, played through the conversation driver with scripts written for the tests.
#include "game/items/inventory.hpp"
#include "game/persons/talk.hpp"
#include "support/conversation_driver.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace persons_test;

namespace {

// Item kinds as the inventory counts them. One mithril is worth ten gold wherever the tests reckon
// money.
constexpr int gold = 0, potion = 1, ruby = 11, topaz = 15, mithril = 27;
constexpr int ferryman = 3, shopkeeper = 4, stranger = 5; // pictures 116, 70, 99
// Each flag is a bit of its own, so a person can hold both at once and a test can compare the
// whole field with their union.
constexpr std::uint32_t asked_about_job = 0x01, asked_about_fare = 0x02;

// The header's example, a little longer: flags, a stage, a payment and a narration.
void ferryman_script(Talk& t) {
    // The greeting is picked once, before the loop, so a stage raised during the talk shows only
    // in the next one.
    t.greet(t.stage(3) > 0 ? "\"Back again?\"" : "\"Going across?\"");
    // The menu lambda runs anew for every screen. A condition inside it therefore sees the flags,
    // items and stages as the last choice left them.
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"Folk call me Oar.\"");
        m.option(1, "Ask about job.", [&] {
            t.answer("\"I row folk over the lake.\"");
            t.set_flag(asked_about_job);
        });
        // The option keeps number 2 whether it is listed or not. The number identifies a choice
        // between screens, while its position on the screen shifts with the conditions.
        if (t.flag(asked_about_job))
            m.option(2, "Rent boat (for 5 gold).", [&] {
                // A refused payment takes nothing and must return here, or the crossing would be
                // told and the stage raised for free.
                if (!t.pay(5)) return t.answer("\"Five gold, friend.\"");
                // A narration is shown at once as an entry of its own, whereas an answer waits to
                // become the text of the next screen.
                t.narrate("You cross the lake.");
                t.raise_stage(3, 1);
                t.answer("\"Mind the oars.\"");
            });
        if (t.held(potion))
            m.option(3, "Give healing potion.", [&] {
                t.take(potion);
                // Spoken at once, because no further screen follows that could carry an answer.
                t.speak("\"My thanks. I am off to see my daughter.\"");
                // Leaving marks the person as removed and ends the talk, so neither another screen
                // nor the farewell below appears.
                t.leave();
            });
        m.option(4, "Ask about the far shore.", [&] {
            t.answer("\"Nothing there but reeds. Step aside, I must pass.\"");
            t.move(0, 1);
        });
        // Choosing this option sets the flag that hides it, so the remembered choice is missing
        // from the next screen. The highlighting test relies on that.
        if (!t.flag(asked_about_fare))
            m.option(5, "Ask about fare.", [&] {
                t.answer("\"Five gold a crossing.\"");
                t.set_flag(asked_about_fare);
            });
    });
    t.farewell("\"Safe travels.\"");
}

// Each ware gives an option number, an item kind and a price. The toolkit builds the label from
// kind and price, as in "Buy topaz (50 gold).".
constexpr Ware stones_bought[] = {{1, topaz, 50}, {2, ruby, 200}};
constexpr Ware stones_sold[] = {{1, topaz, 25}, {2, ruby, 100}};
// Number, label, spell bit and price. The price stands in the label as plain text too, so the two
// must be changed together.
constexpr Lesson lessons[] = {
    {1, "Learn healing. (50 gold)", 0x04, 50},
    {2, "Learn frost bolt. (100 gold)", 0x08, 100},
    {3, "Learn stinking cloud. (200 gold)", 0x10, 200},
};
// Price, refusal, the narration when the rest helped, and the answer after waking. A night that
// restores nothing gets the toolkit's own narration instead.
Inn const inn{3, "\"Three gold pieces, please.\"", "After a long sleep, you feel much better.",
              "\"Slept well?\""};

void shopkeeper_script(Talk& t) {
    t.greet("\"Welcome.\"");
    t.converse([&](TalkMenu& m) {
        m.option(1, "Buy stone.", [&] {
            // The four texts are the prompt of the sub-screen, then the answers for a purchase,
            // for too little money and for backing out.
            t.buy(stones_bought,
                  {"\"Which stone?\"", "\"Thank you.\"", "\"You cannot afford it.\"", "\"Pity.\""});
        });
        m.option(2, "Sell stone.", [&] {
            t.sell(stones_sold, {"\"Anything to sell?\"", "\"A pleasure.\"", "", "\"No business, then.\""});
        });
        m.option(3, "Learn spell.", [&] {
            t.teach_spells(lessons, {"\"Which spell?\"", "You master the spell.",
                                     "Unfortunately, you don't have enough gold.",
                                     "\"Tell me if you change your mind.\""});
        });
        m.option(4, "Rent room (for 3 gold).", [&] { t.rent_room(inn); });
        // The toolkit words the label from kind and price, but the action pays by itself, so the
        // price of 10 has to match in both places.
        m.buy_option(5, potion, 10,
                     [&] { t.answer(t.purchase(potion, 10) ? "\"Here.\"" : "\"Ten gold, please.\""); });
        m.option(6, "Ask about mirror.", [&] {
            // Both "No." and Escape come back as false, so the first branch covers declining in
            // either way.
            if (!t.agree("\"Buy my mirror for 20 gold?\""))
                t.answer("\"Perhaps some other time.\"");
            else
                t.answer(t.pay(20) ? "\"It is yours.\"" : "\"Fool!  You don't have enough money.\"");
        });
    });
}

void stranger_script(Talk& t) {
    // Returning before any screen makes the whole talk a single line of speech.
    if (!t.disguised()) return t.speak("\"Away with you, dark elf!\"");
    t.greet(t.knows(0x04) ? "\"A healer!\"" : "\"Hello.\"");
    // This sub-screen runs to its end before the loop starts. Its answer becomes the text of the
    // loop's first screen and displaces the greeting set above.
    t.ask(
        "\"A question?\"",
        [&](TalkMenu& m) {
            m.option(1, "Yes.", "\"Ask away.\"");
            m.nothing("No.");
        },
        "\"As you wish.\"");
    // The second argument renames the closing option, which is otherwise "Leave.". With no
    // farewell call after the loop, the talk closes silently.
    t.converse([&](TalkMenu& m) { m.option(0, "Ask name.", "\"Nobody.\""); }, "Goodbye.");
}

// Puts the test scripts into the shared script table for the length of one test. The table
// outlives the fixture, so whatever a test changes there has to be undone.
class talk : public talk_fixture {
protected:
    // The copy is taken in the initialiser list, before the body overwrites the three entries.
    // Taken later, it would keep the test scripts.
    talk() : saved(person_scripts()) {
        person_scripts()[ferryman] = ferryman_script;
        person_scripts()[shopkeeper] = shopkeeper_script;
        person_scripts()[stranger] = stranger_script;
    }
    // Restoring the whole table also undoes an entry that a test body replaced itself.
    ~talk() override { person_scripts() = saved; }

    // Returns the amounts in the order the kinds were asked for, so one comparison covers a whole
    // purse.
    static std::vector<int> counts(std::vector<int> const& kinds) {
        std::vector<int> out;
        for (int kind : kinds)
            out.push_back(Inventory::get_num(kind));
        return out;
    }

    PersonScripts saved;
    conversation_driver driver;
};

TEST_F(talk, the_loop_answers_and_rebuilds_the_screen_with_the_last_choice_highlighted) {
    Person& oar = add_person(ferryman);
    // Choices are queued by label and played one per screen once talk_to starts the script.
    driver.choose("Ask name.").choose("Ask about job.").choose("Leave.").talk_to(oar);
    // Three screens and the farewell speech. The assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(driver.shown.size(), 4u);
    auto const& first = driver.shown[0];
    EXPECT_EQ(first.kind, Shown::screen);
    EXPECT_EQ(first.picture, 116);
    EXPECT_EQ(first.text, "\"Going across?\"");
    EXPECT_EQ(first.labels,
              (std::vector<std::string>{"Ask name.", "Ask about job.", "Ask about the far shore.",
                                        "Ask about fare.", "Leave."}));
    EXPECT_EQ(first.highlighted, 0);
    EXPECT_EQ(driver.shown[1].text, "\"Folk call me Oar.\"");
    EXPECT_EQ(driver.shown[1].highlighted, 0);
    EXPECT_EQ(driver.shown[2].text, "\"I row folk over the lake.\"");
    EXPECT_EQ(driver.shown[2].labels[2], "Rent boat (for 5 gold).") << "the flag shows at once";
    // Position 1 is still "Ask about job.", since the new option was inserted after it.
    EXPECT_EQ(driver.shown[2].highlighted, 1);
    EXPECT_EQ(driver.shown[3].kind, Shown::speech);
    EXPECT_EQ(driver.shown[3].text, "\"Safe travels.\"");
    EXPECT_EQ(oar.flags, asked_about_job);
}

TEST_F(talk, escape_and_quit_end_the_talk_like_the_farewell_option) {
    Person& oar = add_person(ferryman);
    // A new driver for each pass, so that the transcript holds one talk only and the count of two
    // is exact.
    for (auto const answer : {&conversation_driver::escape, &conversation_driver::quit}) {
        conversation_driver d;
        (d.*answer)().talk_to(oar);
        ASSERT_EQ(d.shown.size(), 2u);
        EXPECT_EQ(d.shown[1].kind, Shown::speech);
        EXPECT_EQ(d.shown[1].text, "\"Safe travels.\"");
    }
}

TEST_F(talk, a_remembered_choice_that_is_gone_leaves_the_first_option_highlighted) {
    Person& oar = add_person(ferryman, asked_about_job);
    // Exactly one fare: the first crossing empties the purse and the second is refused.
    Inventory::add(gold, 5);
    driver.choose("Rent boat (for 5 gold).").choose("Rent boat (for 5 gold).").choose("Ask about fare.");
    driver.escape().talk_to(oar);
    // Paid and narrated, then too poor for a second crossing; the fare question then vanishes.
    auto const& after = driver.shown;
    // Greeting, narration, three further screens and the farewell speech.
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[1].kind, Shown::narration);
    EXPECT_EQ(after[1].picture, 116);
    EXPECT_EQ(after[2].text, "\"Mind the oars.\"");
    EXPECT_EQ(after[2].highlighted, 2);
    EXPECT_EQ(after[3].text, "\"Five gold, friend.\"");
    EXPECT_EQ(after[3].highlighted, 2);
    // Name, job, boat, far shore and "Leave." remain. The last choice was number 5, now gone, so
    // the highlight falls back to position 0.
    EXPECT_EQ(after[4].labels.size(), 5u);
    EXPECT_EQ(after[4].highlighted, 0);
    EXPECT_EQ(quest_stages[3], 1);
    EXPECT_EQ(oar.flags, asked_about_job | asked_about_fare);
    // The next talk opens with the greeting again, chosen by the stage.
    conversation_driver next;
    next.escape().talk_to(oar);
    EXPECT_EQ(next.shown[0].text, "\"Back again?\"");
    EXPECT_EQ(next.shown[0].highlighted, 0);
}

TEST_F(talk, a_person_that_leaves_ends_the_talk_without_a_farewell) {
    Person& oar = add_person(ferryman);
    Inventory::add(potion, 2);
    // The move is chosen first because giving the potion ends the talk.
    driver.choose("Ask about the far shore.").choose("Give healing potion.").talk_to(oar);
    EXPECT_EQ(driver.shown.back().kind, Shown::speech);
    EXPECT_EQ(driver.last_text(), "\"My thanks. I am off to see my daughter.\"");
    EXPECT_TRUE(oar.removed);
    EXPECT_EQ(oar.y, 3.5) << "moved a tile first";
    EXPECT_EQ(Inventory::get_num(potion), 1);
}

TEST_F(talk, payments_take_mithril_first_and_change_a_coin_when_the_gold_falls_short) {
    Person& someone = add_person(shopkeeper);
    // A Talk can be used without a driver as long as no call needs a screen.
    Talk t(someone);
    // The members gold and mithril hide the item constants only inside the struct. In the loop the
    // bare names are still the item kinds.
    struct Case {
        int gold, mithril, price;
        bool paid;
        // Price 25 with 5 gold and 3 mithril takes two mithril and five gold, leaving 0 and 1.
        // With no gold, the third mithril is changed and 5 coins come back. With 4 gold and 2
        // mithril the worth is 24, so the payment fails and the purse stays as it was.
        int gold_after, mithril_after;
    } const cases[] = {
        {2, 1, 3, true, 9, 0},   {15, 1, 10, true, 15, 0}, {5, 3, 25, true, 0, 1}, {0, 3, 25, true, 5, 0},
        {9, 0, 10, false, 9, 0}, {0, 0, 1, false, 0, 0},   {4, 2, 24, true, 0, 0}, {4, 2, 25, false, 4, 2},
    };
    for (auto const& c : cases) {
        // Without the clearing, each case would start with what the one before left over.
        Inventory::clear();
        Inventory::add(gold, c.gold);
        Inventory::add(mithril, c.mithril);
        EXPECT_EQ(t.money(), c.gold + 10 * c.mithril);
        EXPECT_EQ(t.pay(c.price), c.paid) << c.gold << " " << c.mithril << " " << c.price;
        EXPECT_EQ(counts({gold, mithril}), (std::vector<int>{c.gold_after, c.mithril_after}))
            << c.gold << " " << c.mithril << " " << c.price;
    }
    Inventory::clear();
    // 125 becomes twelve mithril and five gold, while receive_gold below adds all 100 as coins and
    // leaves the mithril alone.
    t.receive(125);
    EXPECT_EQ(counts({gold, mithril}), (std::vector<int>{5, 12})) << "a sale pays in mithril";
    t.receive_gold(100);
    EXPECT_EQ(counts({gold, mithril}), (std::vector<int>{105, 12})) << "a reward in gold coins";
}

TEST_F(talk, give_and_take_with_the_success_branch) {
    Talk t(add_person(stranger));
    t.give(potion, 3);
    // Asking for more than is held fails as a whole: all three potions are still there afterwards.
    EXPECT_FALSE(t.take(potion, 4));
    EXPECT_EQ(t.held(potion), 3);
    EXPECT_TRUE(t.take(potion, 3));
    EXPECT_EQ(t.held(potion), 0);
    t.give(ruby);
    EXPECT_EQ(t.held(ruby), 1);
}

TEST_F(talk, stages_raise_only_upwards_and_set_whatever) {
    Talk t(add_person(stranger));
    quest_stages[2] = 6;
    // Raising to 4 from 6 changes nothing, so a script may repeat the call without setting a quest
    // back. Only set_stage can lower it.
    t.raise_stage(2, 4);
    EXPECT_EQ(t.stage(2), 6);
    t.raise_stage(2, 7);
    EXPECT_EQ(t.stage(2), 7);
    t.set_stage(2, 1);
    EXPECT_EQ(t.stage(2), 1);
}

TEST_F(talk, buying_and_selling_in_sub_screens) {
    Person& shop = add_person(shopkeeper);
    Inventory::add(gold, 120);
    Inventory::add(ruby, 1);
    // The label counts what the hero holds at that moment, so the expected wording changes as the
    // purchases go on.
    driver.choose("Buy stone.").choose("Buy ruby (200 gold; you already have 1).");
    driver.choose("Buy stone.").choose("Buy topaz (50 gold).");
    driver.choose("Buy stone.").escape();
    driver.choose("Sell stone.").choose("Sell ruby for 100 gold (you have 1).");
    driver.choose("Sell stone.").choose("Sell nothing.").escape().talk_to(shop);
    std::vector<std::string> answers;
    // Only the main screens end in "Leave.", which leaves the sub-screens out. The kind is tested
    // first, so labels.back() is not reached for entries that are not screens.
    for (auto const& s : driver.shown)
        if (s.kind == Shown::screen && s.labels.back() == "Leave.") answers.push_back(s.text);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"\"Welcome.\"", "\"You cannot afford it.\"", "\"Thank you.\"",
                                        "\"Pity.\"", "\"A pleasure.\"", "\"No business, then.\""}));
    EXPECT_EQ(driver.shown[1].text, "\"Which stone?\"");
    EXPECT_EQ(driver.shown[1].highlighted, 0) << "sub-screens preselect nothing";
    EXPECT_EQ(driver.shown[1].labels.size(), 2u) << "no nothing option unless given";
    // The second sell screen: the ruby was sold, the topaz bought.
    EXPECT_EQ(driver.shown[9].labels,
              (std::vector<std::string>{"Sell topaz for 25 gold (you have 1).", "Sell nothing."}));
    // 120 less 50 for the topaz leaves 70 gold, and the ruby's price of 100 arrives as ten
    // mithril.
    EXPECT_EQ(counts({gold, mithril, topaz, ruby}), (std::vector<int>{70, 10, 1, 0}));
}

TEST_F(talk, a_buy_option_on_the_main_screen) {
    Person& shop = add_person(shopkeeper);
    Inventory::add(gold, 25);
    driver.choose("Buy healing potion (10 gold).")
        .choose("Buy healing potion (10 gold; you already have 1).");
    driver.choose("Buy healing potion (10 gold; you already have 2).").escape().talk_to(shop);
    EXPECT_EQ(driver.shown[3].text, "\"Ten gold, please.\"");
    EXPECT_EQ(counts({gold, potion}), (std::vector<int>{5, 2})) << "the third one is refused";
}

TEST_F(talk, renting_a_room_rests_and_says_whether_it_helped) {
    Person& inn_keeper = add_person(shopkeeper);
    // Two nights cost 6 of the 7 gold, so the third request is refused with 1 left.
    Inventory::add(gold, 7);
    hero->hit_points = 400;
    hero->mana = 100;
    driver.choose("Rent room (for 3 gold).").choose("Rent room (for 3 gold).");
    driver.choose("Rent room (for 3 gold).").escape().talk_to(inn_keeper);
    std::vector<std::string> texts;
    // Only narrations get their picture number in front, which tells them apart from screen texts
    // in a single list.
    for (auto const& s : driver.shown)
        texts.push_back((s.kind == Shown::narration ? std::to_string(s.picture) + " " : "") + s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "\"Welcome.\"",
                         "53 After a long sleep, you feel much better.",
                         "\"Slept well?\"",
                         "53 You sleep comfortably.",
                         "\"Slept well?\"",
                         "\"Three gold pieces, please.\"",
                     }));
    // Healing is booked as negative damage still to be applied. The second night adds nothing to
    // it, which is why it gets the other narration.
    EXPECT_EQ(hero->pending_damage, -600);
    EXPECT_EQ(Inventory::get_num(gold), 1);
}

TEST_F(talk, a_rest_fills_the_mana_alone_too) {
    Talk t(add_person(shopkeeper));
    hero->mana = 20;
    // The result says whether anything was restored. Here only mana was short, so no healing is
    // booked, and the repeated rest returns false.
    EXPECT_TRUE(t.rest());
    EXPECT_EQ(hero->mana, hero->get_max_mana());
    EXPECT_EQ(hero->pending_damage, 0);
    EXPECT_FALSE(t.rest());
}

TEST_F(talk, teaching_lists_what_is_not_known_and_pays_first) {
    Person& teacher = add_person(shopkeeper);
    // Enough for healing at 50 but not for the 200 lesson, which is tried first and must cost
    // nothing.
    Inventory::add(gold, 120);
    driver.choose("Learn spell.").choose("Learn stinking cloud. (200 gold)");
    driver.choose("Learn spell.").choose("Learn healing. (50 gold)");
    driver.choose("Learn spell.").escape();
    driver.choose("Learn spell.").choose("Nothing for now.").escape().talk_to(teacher);
    EXPECT_EQ(driver.shown[1].labels,
              (std::vector<std::string>{"Learn healing. (50 gold)", "Learn frost bolt. (100 gold)",
                                        "Learn stinking cloud. (200 gold)", "Nothing for now."}));
    EXPECT_EQ(driver.shown[2].text, "Unfortunately, you don't have enough gold.");
    EXPECT_EQ(driver.shown[4].text, "You master the spell.");
    // The healing lesson has dropped out because its bit is now among the known spells.
    EXPECT_EQ(driver.shown[5].labels,
              (std::vector<std::string>{"Learn frost bolt. (100 gold)", "Learn stinking cloud. (200 gold)",
                                        "Nothing for now."}));
    EXPECT_EQ(driver.shown[6].text, "\"Tell me if you change your mind.\"");
    EXPECT_EQ(driver.shown[8].text, "\"Tell me if you change your mind.\"");
    // The lesson adds 0x04, and 0x02 is no lesson of this teacher: the hero knew it before.
    EXPECT_EQ(hero->known_spells, 0x02 | 0x04);
    EXPECT_EQ(Inventory::get_num(gold), 70);
}

TEST_F(talk, a_yes_no_offer_is_true_only_for_yes) {
    Person& shop = add_person(shopkeeper);
    // The first "Yes." takes 20 and leaves 10, so the second meets the refusal for lack of money.
    Inventory::add(gold, 30);
    driver.choose("Ask about mirror.").choose("No.");
    driver.choose("Ask about mirror.").escape();
    driver.choose("Ask about mirror.").choose("Yes.");
    driver.choose("Ask about mirror.").choose("Yes.").escape().talk_to(shop);
    EXPECT_EQ(driver.shown[1].labels, (std::vector<std::string>{"Yes.", "No."}));
    std::vector<std::string> const expected{"\"Perhaps some other time.\"", "\"Perhaps some other time.\"",
                                            "\"It is yours.\"", "\"Fool!  You don't have enough money.\""};
    // Each round shows the offer and then the main screen with the answer, so the answers stand at
    // 2, 4, 6 and 8.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(driver.shown[2 + 2 * i].text, expected[i]);
}

TEST_F(talk, conditions_on_the_disguise_and_spells_and_a_sub_screen_before_the_loop) {
    Person& someone = add_person(stranger);
    driver.talk_to(someone);
    ASSERT_EQ(driver.shown.size(), 1u);
    EXPECT_EQ(driver.shown[0].kind, Shown::speech);
    // Only this item and the spell bit change between the two talks, and the script now gets past
    // its disguise check.
    Inventory::add(41, 1);
    hero->known_spells |= 0x04;
    conversation_driver d;
    d.choose("No.").choose("Goodbye.").talk_to(someone);
    EXPECT_EQ(d.shown[0].text, "\"A question?\"");
    EXPECT_EQ(d.shown[1].text, "\"As you wish.\"") << "the sub-screen's answer replaces the greeting";
    EXPECT_EQ(d.shown[1].labels, (std::vector<std::string>{"Ask name.", "Goodbye."}));
    EXPECT_EQ(d.shown.size(), 2u) << "no farewell line";
}

TEST_F(talk, a_choice_that_is_not_offered_fails_the_test_and_ends_the_talk) {
    Person& oar = add_person(ferryman);
    // The macro catches the failure the driver records and passes only if its message contains the
    // given text. The boat is not on offer because this person has no flag set yet.
    EXPECT_NONFATAL_FAILURE(
        {
            conversation_driver d;
            d.choose("Rent boat (for 5 gold).").talk_to(oar);
        },
        "is not offered");
}

// The transcripts on the real pictures: every screen fits beside the portrait.
class talk_layout : public game_test::Shell, protected talk_world {
protected:
    // The same swap as in the other fixture, without the stranger, who does not appear in the
    // layout test.
    talk_layout() : saved(person_scripts()) {
        person_scripts()[ferryman] = ferryman_script;
        person_scripts()[shopkeeper] = shopkeeper_script;
    }
    ~talk_layout() override { person_scripts() = saved; }
    PersonScripts saved;
};

TEST_F(talk_layout, the_test_scripts_fit_and_an_overlong_text_is_reported) {
    // The items open the conditional options, so the ferryman's screen after the job question
    // carries all six besides "Leave.".
    Inventory::add(gold, 300);
    Inventory::add(potion, 1);
    Inventory::add(ruby, 1);
    conversation_driver d;
    d.choose("Ask about job.")
        .choose("Rent boat (for 5 gold).")
        .choose("Leave.")
        .talk_to(add_person(ferryman));
    // The first Escape closes the selling sub-screen and the second ends the talk.
    d.choose("Buy stone.").choose("Buy topaz (50 gold).").choose("Sell stone.").escape().escape();
    d.talk_to(add_person(shopkeeper));
    EXPECT_EQ(layout_problems(d.shown), std::vector<std::string>{});

    std::string const long_speech(23 * 78, 'x');
    // Pairs around the limits: twelve options are reported and eleven fit, 47 times 78 characters
    // of narration are reported and 46 times fit. With the long speech that makes three problems.
    std::vector<Shown> const too_long{
        {Shown::speech, 116, long_speech, {}, -1, {}},
        {Shown::screen, 116, "", std::vector<std::string>(12, "An option."), 0, {}},
        {Shown::screen, 116, "", std::vector<std::string>(11, "An option."), 0, {}},
        {Shown::narration, -1, std::string(47 * 78, 'y'), {}, -1, {}},
        {Shown::narration, -1, std::string(46 * 78, 'y'), {}, -1, {}},
    };
    auto const problems = layout_problems(too_long);
    // Problems come in the order of the entries, so the indexes below belong to the speech, the
    // twelve options and the longer narration.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("ends on line"), std::string::npos);
    EXPECT_NE(problems[1].find("the options of"), std::string::npos);
    EXPECT_NE(problems[2].find("yyy"), std::string::npos);
}

} // namespace

namespace {

// A talk that ends only by its own option; Escape shows the screen again.
void captive_script(Talk& t) {
    t.greet("\"Stay.\"");
    // Starts the highlight on "Go." although nothing has been chosen yet.
    int last = 1;
    // The script runs its own loop instead of converse, so only t.end() in the "Go." action stops
    // it.
    while (!t.ended()) {
        auto const chosen = t.screen(
            [&](TalkMenu& m) {
                m.option(0, "Wait.", "\"Good.\"");
                m.option(1, "Go.", [&] { t.end(); });
            },
            last);
        // Escape and quit return no number. The -1 matches no option, so the next screen
        // highlights the first one.
        last = chosen ? *chosen : -1;
    }
}

TEST_F(talk, a_screen_without_a_farewell_option_highlights_as_asked) {
    // Replaces the fixture's stranger before the talk starts; the fixture's destructor puts the
    // old table back.
    person_scripts()[stranger] = captive_script;
    driver.escape().choose("Wait.").quit().choose("Go.").talk_to(add_person(stranger));
    ASSERT_EQ(driver.shown.size(), 4u);
    EXPECT_EQ(driver.shown[0].labels, (std::vector<std::string>{"Wait.", "Go."}));
    // The script asks for "Go." first. Escape then gives -1, "Wait." gives 0 and quit gives -1
    // again, and each of these highlights position 0.
    std::vector<int> const highlighted{1, 0, 0, 0};
    for (std::size_t i = 0; i < highlighted.size(); ++i)
        EXPECT_EQ(driver.shown[i].highlighted, highlighted[i]) << i;
    EXPECT_EQ(driver.shown[2].text, "\"Good.\"");
    EXPECT_EQ(driver.shown[3].kind, Shown::screen) << "no farewell";
}

} // namespace
