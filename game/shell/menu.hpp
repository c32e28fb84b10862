#pragma once

#include "game/shell/message.hpp"

#include <string>
#include <vector>

namespace tavrenk::korvanthine {

// A title over one-line entries, drawn centred in large shaded letters over whatever the calling
// screen draws behind it, and driven by keys and the mouse.
class Menu {
public:
    explicit Menu(std::string title);

    void add_item(std::string text);
    void set_selection(int selection);
    int get_selection() const { return selection; }

    void draw();

    enum : int { chosen = 0, backed_out = 1, carry_on = 2 };
    int handle_message(Message const* m);

    // Runs the menu over the background until an entry is chosen (its index) or the player backs
    // out (-1).
    int go(void (*background)());

private:
    std::string title;
    std::vector<std::string> items;
    int selection = 0;
};

} // namespace tavrenk::korvanthine
