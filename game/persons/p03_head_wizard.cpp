// Mounar, head of the guild of magic: admits the player for ten magic mushrooms.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t introduced = 0x01;
// Opens the question about the service, but only together with the stage test, so the flag may
// stay set after the player has joined.
constexpr std::uint32_t asked_about_joining = 0x02;

// Spoken lines also name ten in words and must be kept equal to this.
constexpr int mushrooms_asked = 10;

} // namespace

void p03_head_wizard(Talk& t) {
    t.greet("The wizard looks up from his work.  \"What do you want?\"");
    t.converse([&](TalkMenu& m) {
        // Asking for the name or for the job sets the same flag, so either one opens the question
        // about joining.
        m.option(0, "Ask name.", [&] {
            t.answer("\"I am Mounar, head of the guild of magic.\"");
            t.set_flag(introduced);
        });
        m.option(1, "Ask about job.", [&] {
            t.answer("\"I am the guildmaster.  The guild of magic is in my charge.\"");
            t.set_flag(introduced);
        });
        m.option(2, "Ask about guild.", "\"All the mages of Inorilyrr are members of the guild.\"");
        // True before the task is given and while it is running. At stage 2 it turns false, and
        // the questions about joining and the service are no longer offered.
        bool const outsider = t.stage(quest::guild) <= 1;
        if (t.flag(introduced) && outsider)
            m.option(3, "Ask about joining guild.", [&] {
                t.answer("He frowns.  \"We do not usually admit outsiders, least of all unproven ones.  "
                         "But I could make an exception for one who did the guild a service.\"");
                t.set_flag(asked_about_joining);
            });
        if (t.flag(asked_about_joining) && outsider)
            m.option(4, "Ask about service.", [&] {
                t.answer(
                    "\"Outside the town there is a cave full of magical energy.  The mushrooms that grow "
                    "there are what we brew our mana potions from.  Bring me ten of them, and you "
                    "will be admitted.  The cave lies south of the western gate.\"");
                // Stage 1 is what makes the mushroom option possible; carrying mushrooms without
                // having asked about the service is not enough.
                t.raise_stage(quest::guild, 1);
            });
        // A single mushroom is enough to show the option, so with four of them the player can try
        // and is told to bring all ten.
        if (t.stage(quest::guild) == 1 && t.held(item::magic_mushroom))
            m.option(5, "Give mushrooms.", [&] {
                // Must come before the stage changes: if `take` fails, the function leaves with
                // the stage still at 1, and the player can try again later.
                if (!t.take(item::magic_mushroom, mushrooms_asked))
                    return t.answer("\"I asked for ten mushrooms.  Come back when you have all ten.\"");
                t.set_stage(quest::guild, 2);
                t.answer("\"Ten magic mushrooms, as I asked.  Welcome to the guild of magic.\"");
            });
    });
    t.farewell("The wizard returns to his work.");
}

} // namespace tavrenk::korvanthine
