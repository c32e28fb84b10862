#pragma once

#include "core/qstring.hpp"

#include <string_view>

namespace tavrenk {

// The name of a scancode ("LCTRL"); a scancode without one is written "_" and its number, after an
// error line.
qstring get_scancode_name(int scancode);

// The scancode of a table name or of the "_<number>" form; 0 after an error line when the name means
// nothing.
int get_scancode_from_name(qstring name);

namespace detail {

// Reads an optional sign and one or more decimal digits from the front of text, advancing it.
// Fails, leaving text alone, when there is no such number or it does not fit an int.
bool read_int(std::string_view& text, int& value);

} // namespace detail
} // namespace tavrenk
