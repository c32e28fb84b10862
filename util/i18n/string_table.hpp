#pragma once

#include "core/qstring.hpp"

#include <string>
#include <unordered_map>

namespace tavrenk {

class bin_istream;

// Translations read from a GNU gettext MO file, keyed by the interned untranslated text.
// Plural entries are kept whole (forms separated by zero bytes).
class string_table {
public:
    string_table();
    // A file that is not an MO table (wrong magic number or revision) is logged and leaves the
    // table empty; a damaged one throws tavrenk::parse_error.
    string_table(qstring const& language, bin_istream& in);

    // The translation, or the text itself when there is none (the empty text always stays).
    qstring const& translate(qstring const& text) const;
    qstring const& translate(qstring const& text, unsigned long n) const;
    std::string translate(std::string const& text) const;

    qstring const& language() const { return language_; }

private:
    struct hasher {
        std::size_t operator()(qstring const& s) const { return s.hash(); }
    };

    std::unordered_map<qstring, qstring, hasher> entries_;
    qstring language_;
};

} // namespace tavrenk
