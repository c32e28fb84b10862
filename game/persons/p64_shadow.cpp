// The Shadow in the flaming pit: asks the hero to kill the White One, grants three wishes and sends
// the hero to Him; a refusal leaves the hero in the pit for good.
#include "game/persons/talk.hpp"
#include "game/shell/message.hpp"
#include "game/world/events.hpp"

#include <optional>

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_help = 0x01;

constexpr int throne_level = 44;
constexpr double arrival_x = 1.5, arrival_y = 1.5;
// Serves both as the option's number and as the value screen returns for it, so it must differ
// from the wishes' own numbers, 0 to 5.
constexpr int no_more_wishes = 6;

// Up to three wishes; the current text ends as the last wish's result (or "Very well.").
void grant_wishes(Talk& t) {
    t.answer("\"I am pleased that you chose to help me.  I will grant you three wishes, if they are within "
             "my power.  Choose wisely.\"");
    // Indexed by the wish just granted: 0 and 1 have a prompt, the third has none because no menu
    // follows it.
    char const* const prompts[] = {"\"That was your first wish.  What else do you wish for?\"",
                                   "\"That was your second wish.  What is your final wish?\""};
    // The number chosen last time, passed back to screen with each new menu.
    int last = 0;
    for (int wish = 0; wish < 3; ++wish) {
        // The blank line parts the result from whatever is appended later, be it the next prompt
        // or the Shadow's closing speech.
        auto const granted = [&](std::string const& result) { t.answer(result + "\n\n"); };
        std::optional<int> const chosen = t.screen(
            [&](TalkMenu& m) {
                m.option(0, "Wish for healing potions.", [&] {
                    t.give(item::healing_potion, 20);
                    granted("You receive 20 healing potions.");
                });
                m.option(1, "Wish for mana potions.", [&] {
                    t.give(item::mana_potion, 20);
                    granted("You receive 20 mana potions.");
                });
                // The rings, the spell and the boots are left out while the player has them,
                // whether wished for or gained earlier. Potions stay on the menu, so three equal
                // wishes can bring 60 healing potions.
                if (!t.held(item::protection_ring_5))
                    m.option(2, "Wish for ring of protection.", [&] {
                        t.give(item::protection_ring_5);
                        granted("You receive a ring of protection +5.");
                    });
                if (!t.held(item::mana_ring_150))
                    m.option(3, "Wish for ring of mana.", [&] {
                        t.give(item::mana_ring_150);
                        granted("You receive a ring of mana +150.");
                    });
                if (!t.knows(spell::stream_of_death))
                    m.option(4, "Wish for magic spell.", [&] {
                        t.teach(spell::stream_of_death);
                        granted("You learn the stream of death spell.");
                    });
                if (!t.held(item::traction_boots))
                    m.option(5, "Wish for traction boots.", [&] {
                        t.give(item::traction_boots);
                        granted("You receive a pair of traction boots.");
                    });
                m.option(no_more_wishes, "No more wishes.", [] {});
            },
            last);
        // Making no choice counts as declining, and the wishes left over are lost: declining at
        // the second menu leaves just one wish granted.
        if (!chosen || *chosen == no_more_wishes) return t.answer("\"Very well.\"  ");
        last = *chosen;
        // After the third wish the text stays the bare result, ready for the caller to add to.
        if (wish < 2) t.answer(t.text() + prompts[wish]);
    }
}

} // namespace

void p64_shadow(Talk& t) {
    t.greet("\"Welcome, Korvanthine.  I need your help.\"");
    // There is no leaving him: only agreeing or refusing ends the talk.
    int last = 0;
    while (!t.ended()) {
        std::optional<int> const chosen = t.screen(
            [&](TalkMenu& m) {
                m.option(0, "Ask about name.", "\"I am the Shadow.  I have no other name.\"");
                m.option(1, "Ask about Korvanthine.",
                         "\"Before I was trapped here, I wove the Destiny that led you to me.  You may yet "
                         "help me.\"");
                m.option(2, "Ask about help.", [&] {
                    t.answer("\"The White One seeks to destroy all Darkness.  But Light cannot exist "
                             "without Darkness: He will destroy everything.  You must kill Him.\"");
                    t.set_flag(asked_about_help);
                });
                // Returns from building the menu, not from the talk: until help has been asked
                // about, the menu stops at option 2, so the player cannot agree or refuse without
                // having heard the request.
                if (!t.flag(asked_about_help)) return;
                m.option(3, "Ask about the White One.",
                         "\"Once we were One.  Something split us: He took the power of Light, and I the "
                         "power of Darkness.  He made war on me and beat me, and banished me here, for "
                         "He cannot destroy me without destroying Himself.\"");
                m.option(4, "Agree to help.", [&] {
                    // Must run before speak, because it leaves its last text in t, and t.text()
                    // puts that in front of the closing words.
                    grant_wishes(t);
                    t.speak(t.text() +
                            "\"Now I will bring you to the White One.\"\n\n"
                            "You feel slightly disoriented, and then you are in a completely different "
                            "place.");
                    move_player_to_level(throne_level, arrival_x, arrival_y);
                    // Stops the loop, which would otherwise bring up the Shadow's menu again after
                    // the move.
                    t.end();
                });
                m.option(5, "Refuse to help.", [&] {
                    t.narrate(-1, "The Shadow says nothing more.  The years pass on the island, and in the "
                                  "end you die of boredom and loneliness.");
                    // The flag alone would not leave the loop, which watches t.ended(), so end is
                    // called as well.
                    game_over_flag = true;
                    t.end();
                });
            },
            last);
        // A screen that yields no choice leaves -1, which matches no option's number, and the loop
        // asks again.
        last = chosen.value_or(-1);
    }
}

} // namespace tavrenk::korvanthine
