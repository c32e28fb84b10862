#pragma once

#include <string>

namespace tavrenk {

// Lower-case hexadecimal text of the bytes.
std::string hex_encode(std::string const& bytes);

// Reads the text as UTF-8 and accepts many look-alike digit forms; anything else (white space,
// separators, a prefix) throws data_error, malformed UTF-8 or an odd digit count throws utfcpp's errors.
std::string hex_decode(std::string const& text);

} // namespace tavrenk
