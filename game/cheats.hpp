#pragma once

namespace tavrenk::korvanthine {

// Feeds one typed character to the cheat-word recogniser. No screen feeds it: typed words do
// nothing in the game.
void accept_cheat_key(char c);

// The recogniser behind accept_cheat_key: answers the index of a completed word in cheat_words.
class cheat_recogniser {
public:
    int accept(char c);

private:
    char buffer_[16] = {};
    int length_ = 0;
};

inline constexpr int num_cheat_words = 13;
extern char const* const cheat_words[num_cheat_words];

// The effect of a completed cheat word on the running game.
void apply_cheat(int word);

} // namespace tavrenk::korvanthine
