#include "util/i18n/string_table.hpp"

#include "core/log.hpp"
#include "util/bin_istream.hpp"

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
    std::uint32_t const count = word(), keys_at = word(), translations_at = word();

    auto read_spans = [&](std::uint32_t at) {
        in.seek(at);
        require(8 * std::uint64_t(count));
        std::vector<span> spans(count);
        for (auto& s : spans) {
            s.length = word();
            s.offset = word();
        }
        return spans;
    };
    std::vector<span> const keys = read_spans(keys_at);
    std::vector<span> const translations = read_spans(translations_at);
    // Each string must lie in the file, and together they must not be more than the file: strings
    // that overlap could otherwise make a small file cost quadratic time.
    in.seek(0);
    std::uint64_t const size = in.remaining();
    std::uint64_t total_length = 0;
    for (auto const* spans : {&keys, &translations})
        for (span s : *spans) {
            if (std::uint64_t(s.offset) + s.length > size) in.fail("Truncated string table.");
            total_length += s.length;
        }
    if (total_length > size) in.fail("String table's strings add up to more than the file.");
    auto read_string = [&](span s) {
        in.seek(s.offset);
        return in.read_bytes(s.length);
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        qstring key(read_string(keys[i]));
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
