#pragma once

#include <cstdint>
#include <string>

namespace tavrenk {

// The bytes of a text file as UTF-8 with LF line ends: a UTF-8 byte-order mark is dropped,
// UTF-16 with a byte-order mark is converted (malformed UTF-16 throws utf8::invalid_utf16),
// invalid UTF-8 is logged at err and kept as it is, CR LF and lone CR become LF.
std::string as_utf8(std::string const& bytes);

// The UTF-8 encoding of a wide string; throws utf8::invalid_code_point for a non-character.
std::string as_utf8(std::wstring const& text);

// The code points of UTF-8 text; throws utfcpp's exceptions for malformed text.
std::wstring utf8_to_wstring(std::string const& text);

// The text with n spaces before its first line and before every line that follows a newline.
std::string indent(std::string const& text, int n);

// Rounds halves away from zero; throws boost::math::rounding_error for NaN, infinities and
// results outside the 32-bit range.
std::int32_t lround(double x);

} // namespace tavrenk
