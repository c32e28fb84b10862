// Persons 60 to 80 along their quests: the palace jobs and the hungry guard, Blaze, Calesstra, the
// Shadow's wishes, Skoros's fireball, the red monks' book and the crazy orcs.
#include "game/creatures/special_casters.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/shell/message.hpp"
#include "persons/persons_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// The search is an exact, case-sensitive substring match. The tests use it where a key phrase
// decides which answer was given, and compare the whole text only where every word matters.
bool mentions(std::string const& text, std::string const& words) {
    return text.find(words) != std::string::npos;
}

// The objects of the current level other than the player and the person.
std::vector<Object*> others(Person const& person, Object const* hero) {
    // The pointers are borrowed from the level's list, so the result is for immediate checking
    // only. Player and person are told apart by address, so a second person of the same kind would
    // be listed. The filter does not look at `removed` itself, yet the guard test expects an empty
    // result while a guard flagged in an earlier pass exists, so it counts on flagged objects no
    // longer turning up in this walk.
    std::vector<Object*> found;
    for (Object& object : *curr_objects)
        if (&object != &person && &object != hero) found.push_back(&object);
    return found;
}

// The rows run in a fixed order because they share one level. The drugged row leaves a corpse
// behind, and a later row that expects nobody else on the level would then fail, so it has to come
// last.
TEST_F(persons_60_80, the_hungry_guard_lets_nobody_by_until_he_eats_the_drugged_fruit) {
    // The first row holds drugged fruit but no disguise and still gets the "demon" line, which
    // shows that the disguise is checked before any fruit. The second has the disguise and only
    // plain fruit, which he must not accept in place of the drugged one.
    struct Case {
        int disguises, drugged;
        Shown::Kind kind;
        char const* words;
    } const cases[] = {
        {0, 1, Shown::speech, "demon"},
        {1, 0, Shown::speech, "hungry"},
        {1, 2, Shown::narration, "sleeping potion"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.words);
        // Holdings outlive a pass, and the counts further down are exact, so each row has to start
        // from nothing.
        Inventory::clear();
        Inventory::add(item::disguise, c.disguises);
        Inventory::add(item::plate_of_fruit, 1);
        Inventory::add(item::drugged_plate_of_fruit, c.drugged);
        quest_stages[quest::palace_jobs] = 1;
        Person& guard = add_person(60);
        // An unusual spot lets the corpse's position prove that it was copied from the guard. Both
        // 25.5 and 3.25 are exact in binary, so comparing them with plain equality is sound.
        guard.x = 25.5;
        guard.y = 3.25;
        auto const shown = talk(guard, {});
        ASSERT_EQ(shown.size(), 1u) << "no conversation screen";
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].picture, 623);
        EXPECT_TRUE(mentions(shown[0].text, c.words)) << shown[0].text;
        bool const drugged = c.kind == Shown::narration;
        EXPECT_EQ(guard.removed, drugged);
        EXPECT_EQ(quest_stages[quest::palace_jobs], drugged ? 99 : 1);
        // In the last row 2 drugged plates become 1, so a single plate is eaten and not the whole
        // stack, and the plain plate stays at 1. In the other rows the expression gives the
        // starting number back.
        EXPECT_EQ(counts({item::drugged_plate_of_fruit, item::plate_of_fruit}),
                  (std::vector<int>{c.drugged - (drugged ? 1 : 0), 1}));
        auto const left = others(guard, hero);
        if (!drugged) {
            EXPECT_TRUE(left.empty());
            // A guard who refuses stays on the level. Flagging him by hand keeps him out of the
            // next pass, where `others` would otherwise report him beside the new guard.
            guard.removed = true;
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->get_type(), Corpse::type_code);
        EXPECT_EQ(left[0]->get_picture(), 594);
        EXPECT_EQ(left[0]->x, 25.5) << "where the guard stood";
        EXPECT_EQ(left[0]->y, 3.25);
    }
}

TEST_F(persons_60_80, the_king_takes_the_letter_before_the_fruit_and_never_the_drugged_fruit) {
    Person& king = add_person(61);
    Inventory::add(item::note_to_king, 1);
    Inventory::add(item::plate_of_fruit, 1);
    Inventory::add(item::drugged_plate_of_fruit, 1);
    quest_stages[quest::palace_jobs] = 5;
    // Each step starts from what the previous one left. The stage goes 5, 4, 0 while the letter
    // and then the plain fruit disappear. The third talk finds only the drugged plate, which must
    // be refused with both the stage and the plate untouched.
    struct Step {
        int stage;
        std::vector<int> held; // note, fruit, drugged fruit
        char const* words;
    } const steps[] = {
        {4, {0, 1, 1}, "letter"},
        {0, {0, 0, 1}, "fruit"},
        {0, {0, 0, 1}, "drugged"},
    };
    for (auto const& s : steps) {
        auto const shown = talk(king, {});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Shown::narration);
        EXPECT_EQ(shown[0].picture, 625);
        EXPECT_TRUE(mentions(shown[0].text, s.words)) << shown[0].text;
        EXPECT_EQ(quest_stages[quest::palace_jobs], s.stage);
        EXPECT_EQ(counts({item::note_to_king, item::plate_of_fruit, item::drugged_plate_of_fruit}), s.held);
    }
    Inventory::clear();
    // Stage 3 differs from the 0 the steps ended on, so a king who wrote either 0 or 4 without
    // having received anything would be noticed.
    quest_stages[quest::palace_jobs] = 3;
    auto const idle = talk(king, {});
    EXPECT_TRUE(mentions(idle[0].text, "disturb")) << idle[0].text;
    EXPECT_EQ(quest_stages[quest::palace_jobs], 3);
}

TEST_F(persons_60_80, blaze_goes_free_however_the_talk_ends_and_tells_of_the_empty_cell) {
    // The rows cover the farewell option, Escape after a question, a quit request and Escape at
    // once. Stages 0, 2 and 3 are raised to 4, while 5 stays 5, so the talk must never set the
    // quest back.
    struct Case {
        std::vector<std::string> answers;
        int stage_before, stage_after;
    } const cases[] = {
        {{"Goodbye."}, 3, 4},
        {{"Ask about job.", "Escape"}, 0, 4},
        {{"quit"}, 2, 4},
        {{"Escape"}, 5, 5},
    };
    for (auto const& c : cases) {
        quest_stages[quest::sisters] = c.stage_before;
        // Every talk ends with Blaze removed, so each row needs a new one.
        Person& blaze = add_person(62);
        auto const shown = talk(blaze, c.answers);
        EXPECT_EQ(quest_stages[quest::sisters], c.stage_after);
        EXPECT_TRUE(blaze.removed);
        ASSERT_EQ(shown.back().kind, Shown::speech);
        EXPECT_TRUE(mentions(shown.back().text, "south-western cell")) << shown.back().text;
    }
}

TEST_F(persons_60_80, calesstra_first_answers_leaving_with_the_binding_and_then_lets_go) {
    quest_stages[quest::main] = 5;
    // Counter 4 is a marker: it must fall to 0 on a Seraph that is woken and survive on one that
    // is left alone.
    auto const seraph = [&](int state, bool removed) {
        auto* s = new Seraph;
        s->x = 1.5;
        s->set_state(state);
        s->counter = 4;
        s->removed = removed;
        curr_objects->add(s);
        return s;
    };
    // Only the first of these three qualifies for waking. The second is dormant but already
    // removed, and the third is in another state, so waking has to test both conditions.
    Seraph* const sleeping = seraph(Caster::dormant, false);
    Seraph* const gone = seraph(Caster::dormant, true);
    Seraph* const hunting = seraph(Caster::hunting, false);
    Person& calesstra = add_person(63);
    // The first Escape does not end the talk but raises the stage from 5 to 6. That makes "Ask who
    // bound her." available for the second answer and lets the final quit request through. Three
    // answers thus give three screens and one closing speech.
    auto const shown = talk(calesstra, {"Escape", "Ask who bound her.", "quit"});
    EXPECT_EQ(sleeping->state, Caster::idle) << "the cathedral's Seraph wakes";
    EXPECT_EQ(sleeping->counter, 0);
    EXPECT_EQ(gone->state, Caster::dormant);
    EXPECT_EQ(hunting->state, Caster::hunting);
    EXPECT_EQ(hunting->counter, 4);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(mentions(shown[0].text, "apprentice")) << shown[0].text;
    EXPECT_EQ(shown[1].kind, Shown::screen) << "the talk goes on";
    EXPECT_TRUE(mentions(shown[1].text, "bind")) << shown[1].text;
    EXPECT_EQ(shown[1].labels.back(), "Goodbye.");
    EXPECT_TRUE(mentions(shown[2].text, "cathedral")) << shown[2].text;
    EXPECT_EQ(shown[3].kind, Shown::speech);
    EXPECT_EQ(shown[3].text, "\"Good luck.\"");
    EXPECT_EQ(quest_stages[quest::main], 6);

    // At stage 7 the farewell is on offer from the first screen, so a single answer is enough, and
    // the binding is not explained again.
    quest_stages[quest::main] = 7;
    auto const later = talk(calesstra, {"Goodbye."});
    EXPECT_EQ(later[0].text, "\"What is it?\"");
    EXPECT_EQ(later.back().text, "\"Good luck.\"");
    EXPECT_EQ(quest_stages[quest::main], 7) << "the stage only ever becomes 6 from below";
}

class the_shadow : public persons_60_80 {
protected:
    the_shadow() {
        // The Shadow sends the hero to level 44, which must exist before he does so. Its open
        // floor is columns 1 to 3 and rows 1 to 2, so the arrival point 1.5, 1.5 is the middle of
        // the upper left open cell.
        add_level(44, {"#####", "#...#", "#...#", "#####"});
        // A fixed starting set allows the wish test to compare all known spells at once: 0x02
        // together with the 0x100 of stream of death, and nothing else.
        hero->known_spells = 0x02;
    }
    // None of these options is a farewell, so from here the only way on is to ask for help.
    std::vector<std::string> const first{"Ask about name.", "Ask about Korvanthine.", "Ask about help."};
    // The full menu, in display order. A wish for a ring, the boots or the spell drops out once
    // the hero has it, and the remaining options close up without changing order.
    std::vector<std::string> const all_wishes{"Wish for healing potions.",
                                              "Wish for mana potions.",
                                              "Wish for ring of protection.",
                                              "Wish for ring of mana.",
                                              "Wish for magic spell.",
                                              "Wish for traction boots.",
                                              "No more wishes."};
};

TEST_F(the_shadow, cannot_be_left_and_offers_his_cause_only_after_asked_for_help) {
    Person& shadow = add_person(64);
    conversation_driver driver;
    // Six answers give six screens and a closing narration. Entry 0 is the greeting, and entry n
    // shows the effect of answer n, so entry 3 follows the name question and entry 5 the request
    // for help.
    driver.escape().quit().choose("Ask about name.").escape().choose("Ask about help.");
    driver.choose("Refuse to help.").talk_to(shadow);
    auto const& shown = driver.shown;
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_TRUE(mentions(shown[0].text, "Korvanthine")) << shown[0].text;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(shown[i].labels, first) << i;
    EXPECT_EQ(shown[1].text, shown[0].text) << "Escape changes nothing";
    EXPECT_EQ(shown[2].text, shown[0].text) << "nor does a quit request";
    EXPECT_EQ(shown[3].highlighted, 0);
    EXPECT_EQ(shown[4].highlighted, 0) << "after Escape the first option";
    EXPECT_EQ(shown[5].labels,
              (std::vector<std::string>{"Ask about name.", "Ask about Korvanthine.", "Ask about help.",
                                        "Ask about the White One.", "Agree to help.", "Refuse to help."}));
    // The three new options are appended after the old ones, so "Ask about help." keeps index 2
    // and the highlight can stay on it.
    EXPECT_EQ(shown[5].highlighted, 2);
    EXPECT_EQ(shown[6].kind, Shown::narration);
    EXPECT_EQ(shown[6].picture, -1);
    EXPECT_TRUE(mentions(shown[6].text, "boredom")) << shown[6].text;
    EXPECT_TRUE(game_over_flag);
    // Refusing ends the game where the hero stands; the move to level 44 belongs to the other
    // branch.
    EXPECT_EQ(player_level, 0);
    EXPECT_EQ(shadow.flags, shadow::asked_about_help);
}

TEST_F(the_shadow, grants_three_wishes_each_once_and_sends_the_hero_to_the_white_one) {
    // With the flag preset, "Agree to help." is already on the first screen. The five entries are
    // that screen, three wish menus and the farewell, since the third wish ends the talk without
    // another menu.
    Person& shadow = add_person(64, shadow::asked_about_help);
    auto const shown = talk(shadow, {"Agree to help.", "Wish for ring of protection.",
                                     "Wish for magic spell.", "Wish for healing potions."});
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].labels, all_wishes);
    EXPECT_TRUE(mentions(shown[1].text, "three wishes")) << shown[1].text;
    EXPECT_EQ(shown[1].highlighted, 0);
    EXPECT_EQ(shown[2].labels,
              (std::vector<std::string>{"Wish for healing potions.", "Wish for mana potions.",
                                        "Wish for ring of mana.", "Wish for magic spell.",
                                        "Wish for traction boots.", "No more wishes."}));
    EXPECT_EQ(shown[3].labels, (std::vector<std::string>{"Wish for healing potions.",
                                                         "Wish for mana potions.", "Wish for ring of mana.",
                                                         "Wish for traction boots.", "No more wishes."}));
    EXPECT_EQ(shown[3].highlighted, 0) << "the spell is gone, so the first option";
    // Each result line, an empty line, then the prompt.
    EXPECT_TRUE(mentions(shown[2].text, "ring of protection +5.\n\n\"That was your first wish."))
        << shown[2].text;
    EXPECT_TRUE(mentions(shown[3].text, "stream of death spell.\n\n\"That was your second wish."))
        << shown[3].text;
    Shown const& last = shown[4];
    EXPECT_EQ(last.kind, Shown::speech);
    EXPECT_EQ(last.picture, 659);
    // The result of the last wish has no menu to appear on, so it opens the farewell speech,
    // followed by the announcement and the journey.
    EXPECT_TRUE(mentions(last.text,
                         "20 healing potions.\n\n\"Now I will bring you to the White One.\"\n\nYou "
                         "feel slightly disoriented"))
        << last.text;
    EXPECT_EQ(counts({item::protection_ring_5, item::healing_potion, item::mana_potion}),
              (std::vector<int>{1, 20, 0}));
    EXPECT_EQ(hero->known_spells, spell::death_spark | spell::stream_of_death);
    EXPECT_EQ(player_level, 44);
    // By now the current list is that of level 44, and the hero has to be its first object.
    EXPECT_EQ(curr_objects->get_first(), hero);
    EXPECT_EQ(hero->x, 1.5);
    EXPECT_EQ(hero->y, 1.5);
    EXPECT_FALSE(game_over_flag);
}

TEST_F(the_shadow, a_hero_who_has_everything_wishes_only_for_potions_and_may_stop_at_once) {
    // Each of these holdings hides just its own wish, and the spell added below hides the fourth.
    // Potions have no such limit.
    for (int kind : {item::protection_ring_5, item::mana_ring_150, item::traction_boots})
        Inventory::add(kind, 1);
    hero->known_spells |= spell::stream_of_death;
    Person& shadow = add_person(64, shadow::asked_about_help);
    // Escape inside the wish menu counts as "No more wishes.", unlike on the Shadow's opening
    // screens, where it does nothing. The hero is still sent to level 44 with two wishes unused.
    auto const shown = talk(shadow, {"Agree to help.", "Wish for mana potions.", "Escape"});
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].labels, (std::vector<std::string>{"Wish for healing potions.",
                                                         "Wish for mana potions.", "No more wishes."}));
    EXPECT_EQ(shown[2].highlighted, 1) << "the last wish stays highlighted";
    EXPECT_TRUE(mentions(shown[3].text, "\"Very well.\"")) << shown[3].text;
    EXPECT_FALSE(mentions(shown[3].text, "Very well.\"\n")) << "no line break after it";
    EXPECT_EQ(Inventory::get_num(item::mana_potion), 20);
    EXPECT_EQ(player_level, 44);
}

TEST_F(persons_60_80, skoros_teaches_the_fireball_for_an_emerald_once_firebird_sent_the_player) {
    quest_stages[quest::fire_magic] = 1;
    // Two emeralds show that the price is one. With a single emerald, taking the whole stack would
    // look the same.
    Inventory::add(item::emerald, 2);
    Person& skoros = add_person(69);
    auto const shown = talk(skoros, {"Ask about fire magic.", "Give emerald.", "Goodbye."});
    EXPECT_TRUE(mentions(shown[1].text, "emerald")) << shown[1].text;
    EXPECT_TRUE(mentions(shown[2].text, "close range")) << shown[2].text;
    // Giving the emerald moves the quest to stage 2, which withdraws both the fire magic question
    // and the gift at once, although the flag for having asked stays set.
    EXPECT_EQ(shown[2].labels, (std::vector<std::string>{"Ask about name.", "Ask about job.", "Goodbye."}));
    EXPECT_EQ(quest_stages[quest::fire_magic], 2);
    EXPECT_EQ(Inventory::get_num(item::emerald), 1);
    EXPECT_EQ(hero->known_spells & spell::fireball, spell::fireball);
    EXPECT_EQ(skoros.flags, red_dragon::asked_about_fire_magic);
}

TEST_F(persons_60_80, gerrand_buys_the_holy_book_for_two_hundred_gold_coins_and_goes_home) {
    Inventory::add(item::holy_book, 1);
    Person& gerrand = add_person(77);
    // Entry n again shows the effect of answer n: 5 is the price question, 6 the reply to "No.",
    // and 8 the reply to Escape. Declining returns to the main options, so the offer can be
    // repeated within the same talk.
    auto const declined =
        talk(gerrand, {"Ask about job.", "Ask about quest.", "Ask about monks.", "Show book.",
                       "Offer to sell book.", "No.", "Offer to sell book.", "Escape", "Bye."});
    EXPECT_TRUE(mentions(declined[2].text, "badlands to the north-west")) << declined[2].text;
    EXPECT_EQ(declined[5].labels, (std::vector<std::string>{"Yes.", "No."}));
    EXPECT_TRUE(mentions(declined[5].text, "200 gold")) << declined[5].text;
    EXPECT_TRUE(mentions(declined[6].text, "reconsider")) << declined[6].text;
    EXPECT_EQ(declined[8].text, declined[6].text) << "Escape declines alike";
    EXPECT_EQ(declined.back().text, "\"Farewell.\"");
    // An exact comparison: haggling and declining must leave no flag of their own.
    EXPECT_EQ(gerrand.flags, human_adventurer::asked_about_job | human_adventurer::asked_about_quest |
                                 human_adventurer::asked_about_monks | human_adventurer::showed_book);
    EXPECT_EQ(Inventory::get_num(item::holy_book), 1);
    EXPECT_FALSE(gerrand.removed);

    Inventory::add(item::mithril_coin, 3);
    // The flags of the first talk persist, so the sale is on the first screen. Opening, price
    // question and thanks make three entries.
    auto const sold = talk(gerrand, {"Offer to sell book.", "Yes."});
    ASSERT_EQ(sold.size(), 3u) << "his thanks and no farewell";
    EXPECT_EQ(sold[2].kind, Shown::speech);
    EXPECT_TRUE(mentions(sold[2].text, "trophy")) << sold[2].text;
    EXPECT_EQ(counts({item::holy_book, item::gold_coin, item::mithril_coin}), (std::vector<int>{0, 200, 3}))
        << "gold coins, not mithril";
    EXPECT_TRUE(gerrand.removed);
}

TEST_F(persons_60_80, the_vizier_hands_over_the_letter_only_when_the_servant_was_sent) {
    Person& vizier = add_person(78);
    // Only stage 6 earns the letter. Stage 5 is in the list because it is what handing the letter
    // over leads to, so asking again must not produce a second one.
    for (int stage : {0, 5, 4, 99}) {
        quest_stages[quest::palace_jobs] = stage;
        auto const shown = talk(vizier, {});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Shown::speech);
        EXPECT_TRUE(mentions(shown[0].text, "beneath his notice")) << shown[0].text;
        EXPECT_EQ(quest_stages[quest::palace_jobs], stage);
    }
    EXPECT_EQ(Inventory::get_num(item::note_to_king), 0);
    quest_stages[quest::palace_jobs] = 6;
    auto const sent = talk(vizier, {});
    EXPECT_TRUE(mentions(sent[0].text, "letter")) << sent[0].text;
    EXPECT_EQ(sent[0].picture, 833);
    // The quest counts down here: the vizier takes it from 6 to 5, and 5 is the stage at which the
    // king accepts the letter and moves it to 4.
    EXPECT_EQ(quest_stages[quest::palace_jobs], 5);
    EXPECT_EQ(Inventory::get_num(item::note_to_king), 1);
}

TEST_F(persons_60_80, the_big_orc_speaks_of_the_crazy_orcs_as_long_as_one_is_left) {
    constexpr int orc_monk = 43;
    auto& monk = add_thing(2.5, 1.5, orc_monk);
    // This orc is removed from the start. It matters in the second talk, when the other one is
    // gone too: an orc merely flagged must not count as left.
    add_thing(1.5, 1.5, orc_monk).removed = true;
    Person& nagrak = add_person(74);
    auto const guarding = talk(nagrak, {"Ask about job.", "Ask about crazy orcs.", "Goodbye."});
    EXPECT_TRUE(mentions(guarding[1].text, "no get out")) << guarding[1].text;
    EXPECT_TRUE(mentions(guarding[2].text, "white robes")) << guarding[2].text;

    monk.removed = true;
    auto const after_the_fight = talk(nagrak, {"Ask about job.", "Ask about crazy orcs.", "Goodbye."});
    EXPECT_TRUE(mentions(after_the_fight[1].text, "No more crazy orcs come")) << after_the_fight[1].text;
    EXPECT_EQ(after_the_fight[2].text, "\"Now dead.\"");
    // Asking about the crazy orcs sets no flag, so both talks together leave only the one for the
    // job.
    EXPECT_EQ(nagrak.flags, big_orc::asked_about_job);
}

TEST_F(persons_60_80, the_story_tellers_unlock_their_questions_one_answer_after_another) {
    // Each question has to be unlocked by those before it, so asking them in order in one talk
    // proves the chain. The last question normally unlocks nothing and leaves no flag; person 79
    // is the exception, since asking about magic items opens the sale. Person 76 has eight
    // questions but six flags, because the flight opens both the survivor and Gornald.
    struct Chain {
        int index;
        std::vector<std::string> questions;
        std::uint32_t flags;
    } const chains[] = {
        {65, {"Ask about job.", "Ask about forest."}, drow_hunter::asked_about_job},
        {66, {"Ask about name.", "Ask about Shattered Skull tribe."}, orc_in_inorilyrr::asked_name},
        {75,
         {"Ask about job.", "Ask about hunting.", "Ask about ice-men.", "Ask about ice wizard."},
         human_hunter::asked_about_job | human_hunter::asked_about_hunting |
             human_hunter::asked_about_ice_men},
        {76,
         {"Ask about job.", "Ask about stories.", "Ask about the doom of Sunny Dale.",
          "Ask about volcanic erruption.", "Ask about fire elementals.", "Ask about flight from the caves.",
          "Ask about survivor.", "Ask about old man Gornald."},
         old_man::asked_about_job | old_man::asked_about_stories | old_man::asked_about_doom |
             old_man::asked_about_eruption | old_man::asked_about_elementals | old_man::asked_about_flight},
        {79,
         {"Ask about job.", "Ask about magic items."},
         blue_dragon::asked_about_job | blue_dragon::asked_about_magic_items},
    };
    for (auto const& chain : chains) {
        Person& person = add_person(chain.index);
        auto answers = chain.questions;
        answers.push_back("Escape");
        auto const shown = talk(person, answers);
        EXPECT_EQ(person.flags, chain.flags) << "person " << chain.index;
        std::vector<std::string> seen;
        // Entry 0 is the greeting and the last entry the farewell, so the answers are entries 1 to
        // the number of questions.
        for (std::size_t i = 1; i <= chain.questions.size(); ++i)
            seen.push_back(shown[i].text);
        // `std::unique` compares neighbours only, so without sorting, two equal answers further
        // apart would go unnoticed.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every answer its own";
    }
}

} // namespace
