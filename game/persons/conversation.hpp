#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrenk::korvanthine {

// One exchange of a talk with a person: the person's picture and speech in the upper half, numbered
// options in the lower half. Scripts build one per exchange, add what is on offer, preselect the
// option used last and show it once.
class Conversation {
public:
    struct Option {
        // What go returns for this option; chosen by the script, not necessarily unique.
        int id;
        std::string label;
    };

    Conversation(int picture, std::string const& text);

    void add_option(int id, std::string const& label);
    // One unit of an item kind for a price in gold, naming the count the player already has.
    void add_buy_option(int id, int item, int price);
    // Offered only while the player holds the item kind.
    void add_sell_option(int id, int item, int price);
    // Highlights the first option with that id; without one the selection stays.
    void set_selection(int id);

    // Shows the screen until the player decides: the chosen option's id, -1 for Escape or the right
    // mouse button, -2 for a quit request. Without options only Escape, the right button and a quit
    // request end it. Options that do not fit the lower half are shown a page at a time, each page
    // ending with "more...", which turns to the next page; the first page shown holds the selection.
    int go();

    int get_picture() const { return picture; }
    std::string const& get_text() const { return text; }
    std::vector<Option> const& get_options() const { return options; }
    // An index into the options.
    int get_selection() const { return selection; }

    // The first option of every page; one page when every option fits.
    std::vector<std::size_t> page_starts() const;

private:
    // Draws one frame with the labels under the text, one highlighted; fills the first line of
    // every label and the line after the last.
    void draw(std::vector<std::string const*> const& labels, int highlight,
              std::vector<int>& option_lines) const;

    std::string text;
    int picture;
    std::vector<Option> options;
    int selection = 0;
};

} // namespace tavrenk::korvanthine
