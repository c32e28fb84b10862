// Nakh, the cook of the orc tribe: buys every beetle egg the player brings.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// The flags form a chain: the answer about the job opens the question about eggs, and that answer
// opens the sale.
constexpr std::uint32_t asked_about_eggs = 0x02;

// The amount is also written out in the spoken line and in the sale's label, which must change
// with it.
constexpr int price_per_egg = 5;

} // namespace

void p00_orc_cook(Talk& t) {
    t.greet("\"Urgh!  What you want?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"Me Nakh.\"");
        m.option(1, "Ask about job.", [&] {
            t.answer("\"Nakh cook beetle eggs.  Whole tribe eat what Nakh cook.\"");
            t.set_flag(asked_about_job);
        });
        if (t.flag(asked_about_job))
            m.option(2, "Ask about beetle eggs.", [&] {
                t.answer("\"Beetle eggs good food!  Big beetles live in cave north of forest.  You bring "
                         "eggs, Nakh pay five gold for every egg.\"");
                t.set_flag(asked_about_eggs);
            });
        if (t.flag(asked_about_eggs))
            m.option(3, "Sell beetle eggs (for 5 gold each).", [&] {
                // Counted once, so that the number taken and the number paid for agree: seven eggs
                // bring 35 gold.
                int const eggs = t.held(item::beetle_egg);
                // Leaves before anything is taken or paid.
                if (eggs == 0) return t.answer("\"You got no eggs!  You try fool Nakh?  Nakh not stupid!\"");
                t.take(item::beetle_egg, eggs);
                t.receive_gold(price_per_egg * eggs);
                t.answer("\"Urgh!  Fat eggs, good eggs!  Tribe eat well tonight.\"");
            });
    });
}

} // namespace tavrenk::korvanthine
