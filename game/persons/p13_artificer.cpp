// Tamrae, the guild's artificer: the mirror he lent away, the portal's amulet he mends.
#include "game/persons/talk.hpp"

#include <string>

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_guild = 0x01;
// Needed beside the main quest's stage 2 before the mirror can be asked about.
constexpr std::uint32_t told_about_statue = 0x02;
// Opens the questions about worlds and key, and tells Tamrae what the broken amulet is for.
constexpr std::uint32_t told_about_portal = 0x04;
// Together with portal stage 4 it opens the topaz question.
constexpr std::uint32_t gave_book = 0x08;
// Condition for handing over the book; also changes the replies about portal and key.
constexpr std::uint32_t showed_amulet = 0x10;
// Opens the question about Nula's whereabouts while the portal quest stands at 6.
constexpr std::uint32_t gave_topaz = 0x20;

} // namespace

// Two quests pass through Tamrae. At main stage 2 he sends the player to Silaz for the mirror; at
// 3 he can be told of the portal. The portal quest goes to 1 with the worlds question, to 2 with
// Ilrae, to 4 with the book and to 6 with the topaz. Nula takes it from there.
void p13_artificer(Talk& t) {
    t.greet("\"Um, hi.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I'm Tamrae.\"");
            m.option(1, "Ask about job.", "\"I repair magical devices.  And build them, sometimes.\"");
            m.option(2, "Ask about guild.", [&] {
                t.answer("\"Most of my customers are guild members.\"");
                t.set_flag(asked_about_guild);
            });
            if (t.flag(asked_about_guild))
                m.option(3, "Ask about magical devices.",
                         "\"Oh, magic mirrors, amulets, that kind of thing.\"");
            if (t.stage(quest::main) == 2)
                m.option(4, "Tell about statue.", [&] {
                    t.answer("\"A statue that won't let you pass?  Interesting.  Maybe a magic mirror would "
                             "get you past it.\"");
                    t.set_flag(told_about_statue);
                });
            if (t.stage(quest::main) == 2 && t.flag(told_about_statue))
                m.option(5, "Ask about magic mirror.", [&] {
                    t.answer("\"A magic mirror could fool the statue.  It would see its own reflection.  I "
                             "made one, but I lent it to Silaz, in the beastmen village to the east.  Go and "
                             "fetch it; tell him I sent you.\"");
                    // Stage 1 is what lets Silaz be asked for the mirror. The question can be
                    // repeated while the main quest is still at 2, and must not pull the mirror
                    // quest back from 2 or 3, as setting it to 1 would.
                    t.raise_stage(quest::mirror, 1);
                });
            // True at portal stages 0 and 1. Once Ilrae raises the quest to 2, the portal, worlds
            // and key options all drop out.
            bool const seeking = t.stage(quest::portal) <= 1;
            if (t.stage(quest::main) == 3 && seeking)
                m.option(6, "Tell about magic portal.", [&] {
                    t.answer(std::string("\"A magic portal?  Portals can join any two places, even places on "
                                         "different worlds.  ") +
                             (t.flag(showed_amulet) ? "That amulet you showed me must be its key.\""
                                                    : "They often need a key, though.\""));
                    t.set_flag(told_about_portal);
                });
            if (t.held(item::broken_amulet))
                m.option(12, "Show broken amulet.", [&] {
                    // The amulet and the portal can be brought up in either order; each reply
                    // checks the other's flag.
                    t.answer(
                        t.flag(told_about_portal)
                            ? "\"This amulet must be the key to the portal you told me about!  I might be "
                              "able to fix it, if I knew more about it.\""
                            : "\"It's a magical amulet, and it's broken.  I can't fix it without knowing "
                              "what it's for.\"");
                    t.set_flag(showed_amulet);
                });
            if (seeking && t.flag(told_about_portal)) {
                m.option(7, "Ask about worlds.", [&] {
                    t.answer("\"There are legends of wizards who travelled beyond this world.  Ilrae may "
                             "know more about them.\"");
                    t.raise_stage(quest::portal, 1);
                });
                m.option(8, "Ask about key.", [&] {
                    t.answer(t.flag(showed_amulet)
                                 ? "\"You have the key, but it's broken.  I might fix it, if I knew "
                                   "more about it.\""
                                 : "\"The key is likely a ring, or an amulet.\"");
                });
            }
            // The amulet must have been shown first, since this step takes it along with the book.
            // Giving up the book closes the option.
            if (t.held(item::book_of_portals) && t.flag(showed_amulet))
                m.option(9, "Give book.", [&] {
                    t.take(item::book_of_portals);
                    t.take(item::broken_amulet);
                    t.answer("Tamrae studies the book for an hour.  Then he takes the broken amulet from "
                             "you.  \"I think I can fix it.  But I need a topaz, to replace the broken "
                             "stone.\"");
                    // Skips ahead from the stage the player was at: one who comes straight from
                    // Ilrae goes from 2 to 4.
                    t.raise_stage(quest::portal, 4);
                    t.set_flag(gave_book);
                });
            if (t.stage(quest::portal) == 4 && t.flag(gave_book))
                m.option(10, "Ask about topaz.", "\"Someone in the city must sell them.\"");
            // Finonor sells a topaz for 50 gold. One bought early does nothing here until the book
            // has brought the quest to 4.
            if (t.held(item::topaz) && t.stage(quest::portal) == 4)
                m.option(11, "Give topaz.", [&] {
                    t.take(item::topaz);
                    t.answer("Tamrae sets to work on the amulet, and time passes.  At last he looks up.  "
                             "\"It's mended, but I can't cast the final enchantment.  It needs a spell of "
                             "activation.  Ask Nula; she can cast it.\"");
                    // Leaving 4 closes both topaz options, and 6 is the stage at which Nula can be
                    // asked about the activation.
                    t.raise_stage(quest::portal, 6);
                    t.set_flag(gave_topaz);
                    t.give(item::unactivated_portal_key);
                });
            if (t.stage(quest::portal) == 6 && t.flag(gave_topaz))
                m.option(14, "Ask about Nula.",
                         "\"Her room is across the hall, but she's usually in her garden.  You get there "
                         "through her room.\"");
        },
        "Say goodbye.");
    t.farewell("\"Bye.  If you find any interesting magic on your quest, come and tell me about it, okay?\"");
}

} // namespace tavrenk::korvanthine
