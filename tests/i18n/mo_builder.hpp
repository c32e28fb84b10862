/*
 * Lays out a complete table as a byte string and can read such bytes back through the real parser.
 * Entries are written in the order given, duplicates included, so tests can control both.
 */
#pragma once
// Builds MO string tables in memory for tests.

#include "util/bin_istream.hpp"
#include "util/i18n/string_table.hpp"

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

using mo_entries = std::vector<std::pair<std::string, std::string>>;

// Header, key table, translation table, then the strings, each followed by a zero byte.
inline std::string make_mo(mo_entries const& entries, bool big_endian = false) {
    auto word = [&](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[big_endian ? 3 - i : i] = char(v >> (8 * i));
        return s;
    };
    std::uint32_t const n = std::uint32_t(entries.size());
    // The header is seven words, 28 bytes, and each table entry is a length and an offset, 8
    // bytes. One entry thus puts the translation table at 36 and the strings at 44.
    std::uint32_t const keys_at = 28, translations_at = keys_at + 8 * n;
    std::string strings;
    std::uint32_t at = translations_at + 8 * n;
    std::string key_table, translation_table;
    for (auto const& [key, translation] : entries) {
        // The offset is taken before the key is appended, and the length leaves out the zero byte.
        key_table += word(std::uint32_t(key.size())) + word(at + std::uint32_t(strings.size()));
        strings += key + '\0';
    }
    for (auto const& [key, translation] : entries) {
        translation_table +=
            word(std::uint32_t(translation.size())) + word(at + std::uint32_t(strings.size()));
        strings += translation + '\0';
    }
    return word(0x950412DE) + word(0) + word(n) + word(keys_at) + word(translations_at) + word(0) + word(0) +
           key_table + translation_table + strings;
}

inline tavrenk::string_table read_table(std::string const& language, std::string const& bytes) {
    std::istringstream stream(bytes);
    // Parse errors report this name as their file name.
    tavrenk::bin_istream in(stream, "test.mo");
    return tavrenk::string_table(language, in);
}

} // namespace test_support
