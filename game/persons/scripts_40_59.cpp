// The scripts of persons 40 to 59; each person's is in its own pNN_<name>.cpp beside this file,
// declared here and entered as `scripts[n] = pNN_name;`.
#include "game/persons/person.hpp"

namespace tavrenk::korvanthine::detail {

void add_scripts_40_59(PersonScripts&) {}

} // namespace tavrenk::korvanthine::detail
