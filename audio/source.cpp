/*
 * Default parameter handling for sources: single values and resets are ignored, and a map is
 * applied entry by entry.
 */
#include "audio/source.hpp"

namespace tavrenk::audio {

void source::set_parameter(qstring, int) {}

void source::reset_parameters() {}

void source::set_parameters(boost::unordered_map<qstring, int> const& parameters) {
    for (auto const& [name, value] : parameters)
        set_parameter(name, value);
}

} // namespace tavrenk::audio
