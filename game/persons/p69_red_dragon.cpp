// Skoros, the red dragon of the swamp: teaches the fireball for an emerald for his hoard.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_fire_magic = 0x01;

// Stages of quest::fire_magic: the bargain is on offer at 1, and the lesson moves it to 2, which
// closes it.
constexpr int sent_to_him = 1, taught = 2;

} // namespace

void p69_red_dragon(Talk& t) {
    t.greet("\"Greetings, little one.  What brings you to me?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am Skoros.\"");
            m.option(1, "Ask about job.", "\"Dragons do not labour for another.\"");
            // Leaves just the menu builder, so at other stages the player still gets the first two
            // questions and the goodbye.
            if (t.stage(quest::fire_magic) != sent_to_him) return;
            m.option(2, "Ask about fire magic.", [&] {
                t.answer("\"I know much of fire magic.  I will teach you, for an emerald to add to my "
                         "hoard.\"");
                t.set_flag(asked_about_fire_magic);
            });
            // Both are needed: the emerald to pay with, and the flag so that the price has been
            // named first. The flag lasts, so a player who comes back later with the stone need
            // not ask again.
            if (t.held(item::emerald) && t.flag(asked_about_fire_magic))
                m.option(3, "Give emerald.", [&] {
                    t.take(item::emerald);
                    t.answer("Skoros teaches you the fireball spell.  \"Never cast it at close range, "
                             "little one, or it will burn you as well.\"");
                    t.set_stage(quest::fire_magic, taught);
                    t.teach(spell::fireball);
                });
        },
        "Goodbye.");
    t.farewell("\"Farewell, little one.\"");
}

} // namespace tavrenk::korvanthine
