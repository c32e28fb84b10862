#pragma once

#include <string>

namespace tavrenk {

// Standard-alphabet base64 in lines of 64 characters, each ending with a line feed.
std::string base64_encode(std::string const& bytes);

// Reads the standard and the URL-safe alphabets alike, skips line feeds, and stops at the first "=";
// padding is optional. Any other character throws data_error.
std::string base64_decode(std::string const& text);

} // namespace tavrenk
