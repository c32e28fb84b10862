#include "game/cheats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrenk::korvanthine;

namespace {

std::vector<std::string> words_found(std::string const& typed) {
    cheat_recogniser recogniser;
    std::vector<std::string> found;
    for (char c : typed)
        if (int const word = recogniser.accept(c); word >= 0) found.emplace_back(cheat_words[word]);
    return found;
}

} // namespace

TEST(cheat_words, recognises_words_in_typed_text) {
    struct {
        std::string typed;
        std::vector<std::string> expected;
    } const cases[] = {
        {"GHOST", {"GHOST"}},
        {"XGHOST", {"GHOST"}},
        // After the X nothing extends the rest, so the buffer empties and the T completes nothing.
        {"GHOSXT", {}},
        // The second G starts over as a prefix once the letters before it are dropped.
        {"GHOSGHOST", {"GHOST"}},
        {"MAMAGIC", {"MAGIC"}},
        {"HOMELIFE", {"HOME", "LIFE"}},
        // A completed word empties the buffer: the O, O, T after it do not make LOOT.
        {"SELLSOULOOT", {"SELLSOUL"}},
        {"SHOWSTATSFROSTBURGSTARSANDCELESTIAMANNHEIMMAYHEMDRUGS",
         {"SHOWSTATS", "FROSTBURG", "STARSAND", "CELESTIA", "MANNHEIM", "MAYHEM", "DRUGS"}},
        {"ghost", {}},
        // A zero byte is a character like any other: it extends no word and is dropped.
        {std::string("\0GHOST", 6), {"GHOST"}},
        {std::string(40, '\0') + "GH" + std::string(1, '\0') + "LOOT", {"LOOT"}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(words_found(c.typed), c.expected) << c.typed;
}
