// The scripts of persons 0 to 19; each person's is in its own pNN_<name>.cpp beside this file,
// declared here and entered as `scripts[n] = pNN_name;`.
#include "game/persons/person.hpp"

namespace tavrenk::korvanthine::detail {

void add_scripts_00_19(PersonScripts&) {}

} // namespace tavrenk::korvanthine::detail
