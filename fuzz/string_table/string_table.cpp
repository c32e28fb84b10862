/*
 * Loads arbitrary bytes as a translation table and compares it with a second, much simpler reader
 * of the same format. Once the table accepts the bytes, expected_entries() lists the keys and
 * translations they hold, and each key is looked up, given a range of counts and formatted with
 * arguments. The simple reader leaves most bounds checking to the table, so it must run only on
 * accepted bytes.
 */
#include "util/i18n/string_table.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"
#include "tests/i18n/mo_builder.hpp"
#include "util/bin_istream.hpp"
#include "util/i18n/istring.hpp"

#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

namespace {

// The bytes 01 02 03 04 give 0x01020304 when big_endian is set and 0x04030201 otherwise. The
// caller must make sure that four bytes exist at the position.
std::uint32_t u32(std::string const& bytes, std::uint64_t at, bool big_endian) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * (big_endian ? 3 - i : i));
    return v;
}

// The entries of a file the table accepted, read independently: a file that is not an MO table of
// revision 0 gives none, and the later of two equal keys wins.
std::map<std::string, std::string> expected_entries(std::string const& bytes) {
    std::map<std::string, std::string> result;
    if (bytes.size() < 8) return result;
    // The magic number tells the byte order: if it does not read right as big-endian, the file is
    // tried as little-endian.
    bool const big_endian = u32(bytes, 0, true) == 0x950412DE;
    if (u32(bytes, 0, big_endian) != 0x950412DE || u32(bytes, 4, big_endian) != 0) return result;
    std::uint32_t const count = u32(bytes, 8, big_endian), keys = u32(bytes, 12, big_endian),
                        translations = u32(bytes, 16, big_endian);
    // An empty string may sit anywhere, even past the end.
    auto text = [&](std::uint64_t span) {
        // A span is 8 bytes, the length and then the offset. The offset of an empty string is not
        // used, because substr throws when it starts past the end.
        auto const length = u32(bytes, span, big_endian);
        return length == 0 ? std::string() : bytes.substr(u32(bytes, span + 4, big_endian), length);
    };
    // The 64-bit index keeps the sum from wrapping: keys at 0xFFFFFFF0 and i = 3 give 0x100000008,
    // not 8.
    for (std::uint64_t i = 0; i < count; ++i)
        result[text(keys + 8 * i)] = text(translations + 8 * i);
    return result;
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    test_support::mo_entries const table{
        {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3;\n"},
        {"Gold", "Gold"},
        {std::string("%&1[one coin%|%1% coins%]"), std::string("%&1[eine M\xC3\xBCnze%|%1% M\xC3\xBCnzen%]")},
        {std::string("apple\0apples", 12), std::string("Apfel\0\xC3\x84pfel", 13)},
        {"%1% of %2#f%", "%2#f% %1%"}};
    return {{"little.mo", test_support::make_mo(table)},
            {"big.mo", test_support::make_mo(table, true)},
            {"none.mo", test_support::make_mo({})}};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = fuzz::bytes_of(data, size);
    std::istringstream stream(bytes);
    tavrenk::bin_istream in(stream, "fuzz.mo");
    // The optional lets the table be built inside the try and still be used after it.
    std::optional<tavrenk::string_table> table;
    try {
        table.emplace(tavrenk::qstring("ru"), in);
    } catch (tavrenk::parse_error const&) {
        return 0;
    }
    for (auto const& [key, translation] : expected_entries(bytes)) {
        tavrenk::qstring const text(key);
        // In an MO file the empty key holds the header, so its translation is not compared here.
        fuzz::check(key.empty() || table->translate(text) == tavrenk::qstring(translation),
                    "every key translates to its entry");
        fuzz::check(table->translate(key) == table->translate(text).str(), "both translate forms agree");
        // In Russian 1, 21 and 101 take one plural form, 2 another, and 0, 5 and 11 a third. The
        // result is dropped, but an exception from this call would escape.
        for (unsigned long n : {0ul, 1ul, 2ul, 5ul, 11ul, 21ul, 101ul}) {
            table->translate(text, n);
            // The translation's directives come from the file too.
            try {
                tavrenk::istring(text, true)[tavrenk::istring(tavrenk::qstring(std::to_string(n)), false)]
                                            [tavrenk::istring(tavrenk::qstring("x"), false)](*table);
            } catch (tavrenk::parse_error const&) {
            } catch (std::out_of_range const&) {
            } catch (std::bad_cast const&) {
            }
        }
    }
    return 0;
}
