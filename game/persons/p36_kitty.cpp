// Kitty, the outlaws' fence: potions for sale, rings bought.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int main_quest = 0;

constexpr Ware potions[] = {{1, 1, 12}, {2, 23, 13}};
constexpr Ware rings[] = {{1, 2, 25},  {2, 3, 50},  {3, 4, 100},  {4, 5, 200},
                          {5, 49, 25}, {6, 50, 50}, {7, 51, 100}, {8, 52, 200}};

DealTexts const buying{
    "\"What will it be?\"",
    "\"We have a deal.\"",
    "\"Come back when you have the money.\"",
    "Kitty shrugs.  \"Suit yourself.  Other customers will come.\"",
};
DealTexts const selling{
    "\"What do you want to get rid of?\"",
    "\"A pleasure doing business with you.\"",
    "",
    "\"Too bad.  No business today, then.\"",
};

} // namespace

void p36_kitty(Talk& t) {
    t.greet("\"Hello.  What can Kitty do for you?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"You can call me Kitty.\"");
            m.option(
                1, "Ask about job.",
                "\"I buy things that are hard to get rid of, and sell things that are hard to come by.\"");
            if (t.stage(main_quest) >= 5)
                m.option(2, "Ask about Celestia.", "\"I don't deal in information.\"");
            m.option(3, "Ask about wares.", "\"I have a large supply of assorted potions.\"");
            m.option(4, "Buy something.", [&] { t.buy(potions, buying); });
            m.option(5, "Sell something.", [&] { t.sell(rings, selling); });
        },
        "Goodbye.");
    t.farewell("\"Bye.\"");
}

} // namespace tavrenk::korvanthine
