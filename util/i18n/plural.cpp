/*
 * Chooses plural forms and writes ordinals by language code. The plural part searches a table of
 * rules, each shared by several languages, and returns the zero-based index of the alternative to
 * use. The ordinal part prints the number and then an ending picked by language, number and
 * sometimes gender.
 */
#include "util/i18n/plural.hpp"

#include <initializer_list>
#include <ostream>
#include <vector>

namespace tavrenk {
namespace {

using rule = std::uint64_t (*)(std::uint64_t);

struct language_rule {
    std::initializer_list<char const*> codes;
    rule form;
};

// Covers 10 to 19 within each hundred, so 10 and 111 both count.
bool teen(std::uint64_t n) {
    return n % 100 >= 10 && n % 100 <= 19;
}

// Translations must list their alternatives in the order of these results, since the index alone
// links the two.
language_rule const plural_rules[] = {
    {{"it", "id", "en", "bg", "nl", "es", "pt", "sv", "de", "nb",
      "nn", "da", "fo", "el", "fi", "et", "he", "eo", "tr", "hu"},
     [](std::uint64_t n) -> std::uint64_t { return n == 1 ? 0 : 1; }},
    {{"fr"}, [](std::uint64_t n) -> std::uint64_t { return n <= 1 ? 0 : 1; }},
    {{"ga"}, [](std::uint64_t n) -> std::uint64_t { return n == 1   ? 0
                                                           : n == 2 ? 1
                                                                    : 2; }},
    {{"lv"},
     [](std::uint64_t n) -> std::uint64_t { return n % 10 == 1 && n % 100 != 11 ? 0
                                                   : n != 0                     ? 1
                                                                                : 2; }},
    {{"ro", "mo"},
     [](std::uint64_t n) -> std::uint64_t {
         // Zero and endings 01 to 19 share a form: 0, 5 and 101 give 1, while 20 gives 2.
         return n == 1 ? 0 : (n == 0 || (n % 100 >= 1 && n % 100 <= 19)) ? 1 : 2;
     }},
    {{"lt"},
     [](std::uint64_t n) -> std::uint64_t {
         // 21 gives 0, 22 gives 1, and 10, 11 and 12 give 2.
         return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && !teen(n) ? 1 : 2;
     }},
    {{"ru", "uk", "be", "sr", "hr"},
     [](std::uint64_t n) -> std::uint64_t {
         // The last digit decides except in the teens: 21 gives 0 and 22 gives 1, but 11, 12 and 5
         // give 2.
         return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && n % 10 <= 4 && !teen(n) ? 1 : 2;
     }},
    {{"cs", "sk"}, [](std::uint64_t n) -> std::uint64_t { return n == 1             ? 0
                                                                 : n >= 2 && n <= 4 ? 1
                                                                                    : 2; }},
    {{"pl"},
     [](std::uint64_t n) -> std::uint64_t {
         // Only 1 itself gives 0 here, so 21 gives 2, while 22 gives 1 and 12 gives 2.
         return n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && !teen(n) ? 1 : 2;
     }},
    {{"sl"},
     [](std::uint64_t n) -> std::uint64_t {
         // The last two digits decide: 101 gives 0, 102 gives 1, 104 gives 2 and 5 gives 3.
         return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : n % 100 == 3 || n % 100 == 4 ? 2 : 3;
     }},
    {{"ar"},
     [](std::uint64_t n) -> std::uint64_t {
         if (n <= 2) return n;
         // 103 gives 3 and 111 gives 4; 100, 101 and 102 fall through to 5.
         return n % 100 >= 3 && n % 100 <= 10 ? 3 : n % 100 >= 11 ? 4 : 5;
     }},
};

bool is_one_of(qstring const& language, std::initializer_list<char const*> codes) {
    for (char const* code : codes)
        if (language == qstring(code)) return true;
    return false;
}

} // namespace

std::uint64_t get_plural_form(std::uint64_t n, qstring const& language) {
    for (auto const& r : plural_rules)
        if (is_one_of(language, r.codes)) return r.form(n);
    // A language without a rule gets the first alternative for every number.
    return 0;
}

std::ostream& operator<<(std::ostream& out, ordinal const& o) {
    std::uint64_t const n = o.number;
    bool const feminine = o.gender == qstring("f");
    out << n;
    if (is_one_of(o.language, {"en"})) {
        // Teens are tested first so that 11, 12 and 13 take "th", while 21, 22 and 23 go on to
        // "st", "nd" and "rd".
        if (teen(n) || n % 10 == 0 || n % 10 > 3) return out << "th";
        return out << (n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : "rd");
    }
    if (is_one_of(o.language, {"fr"})) return out << (n != 1 ? "e" : feminine ? "re" : "er");
    // The endings are the UTF-8 bytes of the feminine and masculine ordinal signs.
    if (is_one_of(o.language, {"it", "es", "pt", "gl"})) return out << (feminine ? "\xC2\xAA" : "\xC2\xBA");
    if (is_one_of(o.language, {"nl"})) return out << "e";
    if (is_one_of(o.language, {"ga"})) return out << "u\xCC\x81";
    if (is_one_of(o.language, {"sv"})) return out << ":e";
    return out << ".";
}

} // namespace tavrenk
