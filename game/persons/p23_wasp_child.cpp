// Bizzum, a child of the beastmen village who runs errands for Marg.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;

} // namespace

void p23_wasp_child(Talk& t) {
    t.greet("\"Bzz!  Hello, miss!  How are you?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I'm Bizzum!\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"Sometimes I help out old Marg.\"");
                t.set_flag(asked_about_job);
            });
            m.option(2, "Ask about Marg.", "\"Marg is the gardener.  He lives at the south end of town.\"");
        },
        "Goodbye.");
    t.farewell("\"Bzz, bye!\"");
}

} // namespace tavrenk::korvanthine
