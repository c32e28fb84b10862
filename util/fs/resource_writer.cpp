/*
 * Collects entries in memory and lays them out as one archive that res_archive can open. The order
 * is header, stored data, directory and trailer. Data comes before the directory, so each offset
 * is known by the time its record is written.
 */
#include "util/fs/resource_writer.hpp"

#include "core/exception.hpp"
#include "util/lzma.hpp"
#include "util/sha512.hpp"

#include <cstdint>
#include <limits>

namespace tavrenk::fs {
namespace {

// Takes 64 bits so that an oversized length, offset or count is refused instead of being cut down.
void put_u32(std::string& out, std::uint64_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        BOOST_THROW_EXCEPTION(error("Resource archive too large: %s bytes", value));
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

res_writer::res_writer(int version) : version_(version) {}

void res_writer::add(std::string const& name, std::string const& content, bool compress) {
    // The old layout has no field for the compressed flag, so below version 0 the request is
    // ignored. The size recorded is that of the content before compression.
    entry e{name, {}, content.size(), compress && version_ >= 0};
    if (e.compressed)
        lzma_compress(content, e.stored);
    else
        e.stored = content;
    entries_.push_back(std::move(e));
}

std::string res_writer::str() const {
    std::string out;
    if (version_ < 0) {
        out = "quintash archive";
    } else {
        out.assign("tavrenk archive", 15);
        out += '\0';
        put_u32(out, static_cast<std::uint32_t>(version_));
    }
    std::vector<std::uint64_t> offsets;
    for (auto const& e : entries_) {
        // Offsets count from the start of the file, header included, which is why the base in the
        // trailer is 0. In version 1 the first entry lies at 16 + 4 = 20.
        offsets.push_back(out.size());
        out += e.stored;
    }
    auto const directory = out.size();
    put_u32(out, entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto const& e = entries_[i];
        put_u32(out, e.name.size());
        out += e.name;
        put_u32(out, offsets[i]);
        put_u32(out, e.stored.size());
        put_u32(out, e.size);
        if (version_ >= 0) put_u32(out, e.compressed ? 1 : 0);
        if (version_ >= 1) {
            auto const digest = sha512(e.stored);
            out.append(digest.begin(), digest.end());
        }
    }
    put_u32(out, directory);
    put_u32(out, 0);
    return out;
}

} // namespace tavrenk::fs
