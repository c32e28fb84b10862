// Mace guards the one way into the outlaw camp and steps aside for the password.
#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Standing at or beyond this row he bars the passage.
constexpr double post = 54.0;

} // namespace

void p35_mace(Talk& t) {
    auto const barring = [&] { return t.person.y >= post; };
    bool const let_in = t.stage(quest::celestia) >= 2;
    t.greet(!let_in || barring() ? "\"Password?\"" : "\"Hello.\"");
    t.converse(
        [&](TalkMenu& m) {
            int const stage = t.stage(quest::celestia);
            if (stage >= 2 && !barring()) {
                m.option(0, "Ask about name.", "\"Mace.\"");
                m.option(1, "Ask about job.", "\"I guard the camp.\"");
            }
            if (stage == 1 || (stage >= 2 && barring()))
                m.option(5, "Say 'Pinecone'.", [&] {
                    t.answer("\"Right.  Go on in.\"  Mace steps aside.");
                    t.move(0, -1.0);
                    t.raise_stage(quest::celestia, 2);
                });
        },
        "Goodbye.");
}

} // namespace tavrenk::korvanthine
