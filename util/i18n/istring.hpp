#pragma once

#include "core/qstring.hpp"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace tavrenk {

class string_table;

// A translatable string with its arguments, turned into final text against a string table.
// Directives in the (translated) text, once there are arguments: "%%" a percent sign; "%s" the
// next argument; "%N%" argument N; "%N#g%" argument N as an ordinal of gender g; and
// "%&N[one%|other%]" a choice of alternatives by the plural form of argument N.
class istring {
public:
    istring() = default;
    istring(qstring text, bool translate) : text(std::move(text)), translate(translate) {}

    // Appends an argument; calls chain.
    istring& operator[](istring const& argument);

    qstring operator()(string_table const& table) const;

    qstring text;
    bool translate = false;
    std::uint32_t number = 0;
    std::vector<istring> arguments;
};

istring _(qstring const& text);
istring _(char const* text);

// The untranslated source form: _("text").
std::ostream& operator<<(std::ostream& out, istring const& s);

} // namespace tavrenk
