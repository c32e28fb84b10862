/*
 * Converts text between encodings and lays it out. For file bytes, the byte-order mark picks the
 * decoding, the result is checked as UTF-8, and line ends are normalised last, since a carriage
 * return is a single byte only once UTF-16 has been converted. The wide-string functions work one
 * code point at a time.
 */
#include "util/text.hpp"

#include "core/log.hpp"

#include <boost/math/special_functions/round.hpp>
#include <utf8.h>

#include <iterator>
#include <sstream>
#include <vector>

namespace tavrenk {
namespace {

std::string utf16_to_utf8(std::string const& bytes, bool big_endian) {
    std::vector<std::uint16_t> units;
    units.reserve(bytes.size() / 2);
    // Starts at 2 to skip the byte-order mark; an odd last byte is dropped. Big-endian 00 41 gives
    // 0x0041.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        auto const first = static_cast<unsigned char>(bytes[i]);
        auto const second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<std::uint16_t>(big_endian ? first << 8 | second : second << 8 | first));
    }
    std::string text;
    utf8::utf16to8(units.begin(), units.end(), std::back_inserter(text));
    return text;
}

std::string normalise_line_ends(std::string const& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR before LF is skipped because the LF itself follows; any other CR becomes LF. So
        // "a\r\nb\rc" turns into "a\nb\nc".
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

} // namespace

std::string as_utf8(std::string const& bytes) {
    std::string text;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        text = bytes.substr(3);
    else if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE"))
        text = utf16_to_utf8(bytes, bytes[0] == '\xFE');
    else
        text = bytes;
    if (!utf8::is_valid(text.begin(), text.end())) log(log_level::err, "Invalid utf8: %s", text);
    return normalise_line_ends(text);
}

std::string as_utf8(std::wstring const& text) {
    std::string out;
    // Each wchar_t is taken as a whole code point, so surrogate pairs are not joined here.
    for (wchar_t c : text)
        utf8::append(static_cast<utf8::uint32_t>(c), std::back_inserter(out));
    return out;
}

std::wstring utf8_to_wstring(std::string const& text) {
    std::wstring out;
    for (auto it = text.begin(); it != text.end();)
        out += static_cast<wchar_t>(utf8::next(it, text.end()));
    return out;
}

std::string indent(std::string const& text, int n) {
    // n must not be negative, as the cast would turn it into an enormous length.
    std::string const spaces(static_cast<std::size_t>(n), ' ');
    std::ostringstream out;
    out << spaces;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out << text[i];
        // A newline that ends the text gets no spaces after it: "a\nb\n" with n = 2 gives "  a\n
        // b\n". Empty text still yields the first n spaces.
        if (text[i] == '\n' && i + 1 < text.size()) out << spaces;
    }
    return out.str();
}

std::int32_t lround(double x) {
    return boost::math::iround(x);
}

} // namespace tavrenk
