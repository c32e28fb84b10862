/*
 * Holds the main campaign's help as one fixed text and shows it in a message box.
 */
#include "game/campaign/help.hpp"

#include "game/shell/text_box.hpp"

namespace tavrenk::korvanthine {

namespace {

// The compiler joins these pieces into one string, so line breaks come only from the \n marks and
// a piece that ends mid-sentence needs its trailing space. The keys are listed by hand: a change
// in on_key of the game loop has to be repeated here.
char const help_text[] =
    "F1  - get help\nF2  - save game\nF3  - load game\nESC - menu\n\n"
    "Arrow keys       - move\nShift+arrow keys - run\nAlt+arrow keys   - strafe\n"
    "1-8              - select spell\nCtrl             - cast selected spell\n"
    "Space            - press button, open door, or talk with person\n\n"
    "Tab              - inventory screen (if you are carrying around anything)\n"
    "Arrow keys       - select object on inventory screen\n"
    "[/]              - select object on adventuring screen (if you have any)\n"
    "Enter            - use selected object (if usable)\nQ                - list quests\n"
    "Z                - toggle zoom in automap\n\n"
    "You start out with the death spark spell and can learn other spells during your adventure.  Some "
    "monsters "
    "are immune to some types of spells.  For example, ghosts cannot be hurt by cold.\n\n"
    "Casting spells costs mana.  To recover mana, rest in an inn or drink a mana potion.  When monsters "
    "attack "
    "you, you lose life.  To recover life, rest in an inn or use a healing potion.\n\n"
    "Home page: https://www.example.org/korvanthine\n"
    "Author's email: korvanthine@example.org\n";

} // namespace

void help() {
    // The last argument is the one for which the save screen passes campaign.second; false is the
    // main campaign.
    say(-1, help_text, false);
}

} // namespace tavrenk::korvanthine
