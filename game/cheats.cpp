#include "game/cheats.hpp"

#include "core/log.hpp"

#include <cstring>
#include <string_view>

namespace tavrenk::korvanthine {

char const* const cheat_words[num_cheat_words] = {
    "GHOST", "MAYHEM", "SHOWSTATS", "SELLSOUL",  "LIFE",     "DRUGS",   "LOOT",
    "MAGIC", "HOME",   "MANNHEIM",  "FROSTBURG", "STARSAND", "CELESTIA"};

int cheat_recogniser::accept(char c) {
    buffer_[length_++] = c;
    buffer_[length_] = 0;
    while (length_ > 0) {
        // By length, not up to a zero byte: a typed zero must not make every word look extendable.
        std::string_view const typed(buffer_, static_cast<std::size_t>(length_));
        for (int word = 0; word < num_cheat_words; ++word) {
            std::string_view const text(cheat_words[word]);
            if (text == typed) {
                length_ = 0;
                buffer_[0] = 0;
                return word;
            }
            if (text.starts_with(typed)) return -1;
        }
        std::memmove(buffer_, buffer_ + 1, static_cast<std::size_t>(length_));
        --length_;
    }
    return -1;
}

void accept_cheat_key(char c) {
    static cheat_recogniser recogniser;
    int const word = recogniser.accept(c);
    if (word >= 0) apply_cheat(word);
}

// The words act on the main campaign's player, inventory and levels, which arrive with the world;
// until then a word is only noted.
void apply_cheat(int word) {
    log_info("Cheat word %s entered.", cheat_words[word]);
}

} // namespace tavrenk::korvanthine
