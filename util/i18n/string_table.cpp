/*
 * Loads a gettext MO file into a hash map at construction and answers lookups from that map
 * afterwards. The constructor settles the byte order from the magic number, reads the header and
 * both span tables, and checks the spans against the file size before it reads a string. The
 * qstring lookups return a reference to the stored translation or to the caller's own text, so a
 * result must not outlive its argument.
 */
#include "util/i18n/string_table.hpp"

#include "core/log.hpp"
#include "util/bin_istream.hpp"

#include <algorithm>
#include <vector>

namespace tavrenk {
namespace {

constexpr std::uint32_t mo_magic = 0x950412DE;
constexpr std::uint32_t mo_magic_swapped = 0xDE120495;

struct span {
    std::uint32_t length, offset;
};

} // namespace

string_table::string_table() {
    entries_.max_load_factor(1.0f);
}

string_table::string_table(qstring const& language, bin_istream& in) : string_table() {
    language_ = language;
    auto const start = in.tell();
    std::uint64_t const file_size = (start < 0 ? 0 : std::uint64_t(start)) + in.remaining();
    std::uint32_t const magic = in.read_u32_le();
    if (magic != mo_magic && magic != mo_magic_swapped) {
        log(log_level::err, std::string("String table missing magic number."));
        return;
    }
    bool const big_endian = magic == mo_magic_swapped;
    auto word = [&] { return big_endian ? in.read_u32_be() : in.read_u32_le(); };
    auto require = [&](std::uint64_t n) {
        if (in.remaining() < n) in.fail("Truncated string table.");
    };

    require(16);
    std::uint32_t const revision = word();
    if (revision != 0) {
        log(log_level::err, "Unsupported string table version number: %s", revision);
        return;
    }
    // The declarators are initialised from left to right, so the three reads follow the order of
    // the header fields.
    std::uint32_t const count = word(), keys_at = word(), translations_at = word();

    auto read_spans = [&](std::uint32_t at) {
        in.seek(at);
        // The product is taken in 64 bits: a count of 0x20000000 would wrap to 0 in 32 bits and
        // pass. Checking first also bounds the allocation below by the file size.
        require(8 * std::uint64_t(count));
        std::vector<span> spans(count);
        for (auto& s : spans) {
            s.length = word();
            s.offset = word();
        }
        return spans;
    };
    auto read_string = [&](span s) {
        in.seek(s.offset);
        return in.read_bytes(s.length);
    };
    std::vector<span> const keys = read_spans(keys_at);
    std::vector<span> const translations = read_spans(translations_at);
    // Every string lies inside the file, and strings that overlap, which would be read again and again
    // at quadratic cost, are refused.
    std::uint64_t total = 0;
    for (auto const* spans : {&keys, &translations})
        for (auto const& s : *spans) {
            // Clamping the offset keeps the subtraction from wrapping: offset 500 in a 400-byte
            // file leaves 0 bytes, so any length above 0 fails.
            if (s.length > file_size - std::min<std::uint64_t>(s.offset, file_size))
                in.fail("Truncated string table.");
            total += s.length;
        }
    if (total > file_size) in.fail("String table strings add up to more than the file.");
    for (std::uint32_t i = 0; i < count; ++i) {
        qstring key(read_string(keys[i]));
        // A repeated key keeps its last translation.
        entries_.insert_or_assign(std::move(key), qstring(read_string(translations[i])));
    }
}

qstring const& string_table::translate(qstring const& text) const {
    if (text.empty() || entries_.empty()) return text;
    auto const it = entries_.find(text);
    return it == entries_.end() ? text : it->second;
}

qstring const& string_table::translate(qstring const& text, unsigned long) const {
    return translate(text);
}

std::string string_table::translate(std::string const& text) const {
    return translate(qstring(text)).str();
}

} // namespace tavrenk
