/*
 * Reads single files out of a packed archive through one stream buffer. Opening checks the header,
 * then loads the whole directory into entries_, using the trailer in the last eight bytes to find
 * it. Later reads look the name up there, fetch the stored bytes, verify their digest if the
 * version has one, and decompress if the entry says so. An unknown or short header merely leaves
 * the archive closed, whereas damage found after a known header closes it and throws.
 */
#include "util/fs/res_archive.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/hex.hpp"
#include "util/lzma.hpp"
#include "util/sha512.hpp"

#include <cstring>
#include <fstream>

namespace tavrenk::fs {
namespace {

constexpr char old_magic[16] = {'q', 'u', 'i', 'n', 't', 'a', 's', 'h',
                                ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
constexpr char magic[16] = {'t', 'a', 'v', 'r', 'e', 'n', 'k', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e', '\0'};

// Assembles a little-endian number whatever the host's byte order: 01 02 00 00 gives 1 + 2 * 256 =
// 513. Each byte is widened before the shift so that a high top byte cannot land in the sign bit
// of an int.
std::uint32_t u32_at(unsigned char const* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

res_archive::res_archive(std::unique_ptr<std::streambuf> buffer, std::string const& name) {
    open(std::move(buffer), name);
}

res_archive::res_archive(std::string const& file) {
    open(file);
}

void res_archive::open(std::string const& file) {
    auto buffer = std::make_unique<std::filebuf>();
    if (!buffer->open(file, std::ios::in | std::ios::binary)) {
        close();
        log_error("res_archive: Unable to open file '%s'", file);
        return;
    }
    open(std::move(buffer), file);
}

void res_archive::close() {
    buffer_.reset();
    entries_.clear();
}

// Closing first means that a caller who catches the error finds is_open() false and no half-filled
// directory. close() leaves name_ alone, so the message can still use it.
void res_archive::fail(std::string const& why) {
    close();
    data_error e("Damaged resource archive '%s': %s", name_, why);
    e << file_name_info(name_);
    BOOST_THROW_EXCEPTION(e);
}

void res_archive::open(std::unique_ptr<std::streambuf> buffer, std::string const& name) {
    close();
    if (!buffer) return;
    buffer_ = std::move(buffer);
    name_ = name;
    char header[16];
    if (buffer_->sgetn(header, 16) != 16) {
        close();
        return;
    }
    // The old header carries no version number, so -1 stands for it and sorts below every version
    // test that follows.
    int version = -1;
    if (std::memcmp(header, magic, 16) == 0) {
        unsigned char v[4];
        if (buffer_->sgetn(reinterpret_cast<char*>(v), 4) != 4) fail("no version after the header");
        version = static_cast<std::int32_t>(u32_at(v));
    } else if (std::memcmp(header, old_magic, 16) != 0) {
        log_error("Not a valid achive.");
        log_error("First 16 bytes: %s", hex_encode(std::string(header, 16)));
        close();
        return;
    }
    // Both values must be set before read_directory(), which derives the layout of each record
    // from them.
    has_checksums_ = version >= 1;
    version_ = version;
    read_directory();
}

void res_archive::read_directory() {
    auto const end = buffer_->pubseekoff(0, std::ios::end, std::ios::in);
    if (end == std::streampos(-1)) fail("cannot find the end of the file");
    file_size_ = static_cast<std::uint64_t>(end);

    // Reads n bytes at pos after checking that they lie inside the file.
    auto fetch = [&](std::uint64_t pos, void* out, std::uint64_t n, char const* what) {
        // Comparing n with the remaining bytes avoids the sum pos + n, which could wrap around.
        // After a successful fetch the position behind the data is still within the file, so later
        // subtractions from file_size_ cannot go below zero.
        if (pos > file_size_ || n > file_size_ - pos) fail(format("%s runs past the end of the file", what));
        if (buffer_->pubseekpos(static_cast<std::streamoff>(pos), std::ios::in) == std::streampos(-1) ||
            buffer_->sgetn(static_cast<char*>(out), static_cast<std::streamsize>(n)) !=
                static_cast<std::streamsize>(n))
            fail(format("%s cannot be read", what));
    };
    auto fetch_u32 = [&](std::uint64_t pos, char const* what) {
        unsigned char b[4];
        fetch(pos, b, 4, what);
        return u32_at(b);
    };

    // Without this test file_size_ - 8 would wrap to a huge position.
    if (file_size_ < 8) fail("no trailer");
    auto const dir_offset = fetch_u32(file_size_ - 8, "trailer");
    base_ = fetch_u32(file_size_ - 4, "trailer");
    // Offsets count from base_ and the sum is cut to 32 bits. With a base of 0, as res_writer
    // stores it, the directory offset is the plain file position.
    std::uint64_t pos = std::uint32_t(base_ + dir_offset);
    auto const count = static_cast<std::int32_t>(fetch_u32(pos, "entry count"));
    pos += 4;
    // An archive without entries stays open and simply finds no names.
    if (count < 1) return;

    // The smallest record is one with an empty name: 4 bytes of name length and 12 of fields, plus
    // 4 for the compressed flag and 64 for the digest. That makes 16, 20 or 84 bytes, so with 100
    // bytes left a version 1 archive can claim one entry at most.
    std::uint64_t const least_record = 16 + (version_ >= 0 ? 4 : 0) + (has_checksums_ ? 64 : 0);
    if (static_cast<std::uint64_t>(count) > (file_size_ - pos) / least_record)
        fail(format("%s entries cannot fit in the file", count));

    for (std::int32_t i = 0; i < count; ++i) {
        auto const name_size = fetch_u32(pos, "entry name length");
        pos += 4;
        // Checked before the string is allocated, since a damaged length could ask for almost 4
        // GiB.
        if (name_size > file_size_ - pos) fail("entry name runs past the end of the file");
        std::string name(name_size, '\0');
        fetch(pos, name.data(), name_size, "entry name");
        pos += name_size;
        res_entry e;
        unsigned char fields[16];
        std::uint64_t const field_bytes = version_ >= 0 ? 16 : 12;
        fetch(pos, fields, field_bytes, "entry record");
        pos += field_bytes;
        e.offset = u32_at(fields);
        e.stored_size = u32_at(fields + 4);
        e.size = u32_at(fields + 8);
        if (version_ >= 0) e.compressed = u32_at(fields + 12);
        if (has_checksums_) {
            fetch(pos, e.sha512.data(), 64, "entry digest");
            pos += 64;
        }
        // Checking the data range here means read() never allocates more than the file's size for
        // an entry's stored bytes.
        std::uint64_t const data_pos = std::uint32_t(base_ + e.offset);
        if (data_pos > file_size_ || e.stored_size > file_size_ - data_pos)
            fail(format("data of entry '%s' runs past the end of the file", name));
        // When a name occurs twice, the later record replaces the earlier one.
        entries_[std::move(name)] = e;
    }
}

void res_archive::read(std::string const& name, std::string& out) {
    auto const it = entries_.find(name);
    if (it == entries_.end()) BOOST_THROW_EXCEPTION(file_not_found(name));
    auto const& e = it->second;
    if (e.size == 0) {
        out.clear();
        return;
    }
    std::string stored(e.stored_size, '\0');
    {
        // The seek and the read share one stream position, so they must happen as a unit. The
        // digest and the decompression work on a local copy and run after the lock is released.
        std::lock_guard lock(stream_mutex_);
        if (!buffer_) BOOST_THROW_EXCEPTION(file_not_found(name));
        auto const pos = static_cast<std::streamoff>(std::uint32_t(base_ + e.offset));
        if (buffer_->pubseekpos(pos, std::ios::in) == std::streampos(-1) ||
            buffer_->sgetn(stored.data(), e.stored_size) != static_cast<std::streamsize>(e.stored_size)) {
            data_error error("Cannot read entry '%s' of resource archive '%s'", name, name_);
            error << file_name_info(name_);
            BOOST_THROW_EXCEPTION(error);
        }
    }
    // The digest covers the bytes as stored, so it is compared before decompression.
    if (has_checksums_) {
        if (sha512(stored) != e.sha512)
            BOOST_THROW_EXCEPTION(data_error("Invalid sha512 checksum on file %s", name));
    }
    if (!e.compressed) {
        out = std::move(stored);
        return;
    }
    // The recorded size bounds the content, so a damaged entry cannot expand without limit.
    try {
        lzma_decompress(stored, out, e.size);
    } catch (data_error& error) {
        error << file_name_info(name);
        throw;
    }
}

bool res_archive::exists(std::string const& name) {
    return is_open() && entries_.count(name) != 0;
}

std::vector<std::string> res_archive::list_files(std::string const& prefix) {
    std::vector<std::string> names;
    // The map is sorted, so names with the prefix lie next to each other and the first mismatch
    // ends the walk. An empty prefix lists everything, and the prefix stays part of the returned
    // names.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.rfind(prefix, 0) == 0;
         ++it)
        names.push_back(it->first);
    return names;
}

} // namespace tavrenk::fs
