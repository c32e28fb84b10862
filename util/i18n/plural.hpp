#pragma once

#include "core/qstring.hpp"

#include <cstdint>
#include <iosfwd>

namespace tavrenk {

// Which plural form a count takes in a language; unknown languages have only form 0.
std::uint64_t get_plural_form(std::uint64_t n, qstring const& language);

// A number written as an ordinal in a language; the gender "f" is feminine.
struct ordinal {
    ordinal(std::uint64_t number, qstring const& language, qstring const& gender)
        : number(number), language(language), gender(gender) {}

    std::uint64_t number;
    qstring language;
    qstring gender;
};

std::ostream& operator<<(std::ostream& out, ordinal const& o);

} // namespace tavrenk
