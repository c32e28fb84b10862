#pragma once

#include "util/fs/archive.hpp"
#include "util/sha512.hpp"

#include <cstdint>
#include <map>
#include <mutex>

namespace tavrenk::fs {

// A read-only archive of named files packed into one file, each entry optionally xz-compressed and,
// from version 1 on, checked against the SHA-512 digest of its stored bytes. A damaged directory is
// refused with tavrenk::data_error naming the archive.
class res_archive : public archive {
public:
    res_archive() = default;
    // name: what reports call the archive.
    res_archive(std::unique_ptr<std::streambuf> buffer, std::string const& name);
    explicit res_archive(std::string const& file);
    ~res_archive() override = default;

    void open(std::unique_ptr<std::streambuf> buffer, std::string const& name);
    void open(std::string const& file);
    bool is_open() const { return buffer_ != nullptr; }
    void close();

    using archive::read;
    void read(std::string const& name, std::string& out) override;
    bool exists(std::string const& name) override;
    std::vector<std::string> list_files(std::string const& prefix) override;

private:
    struct res_entry {
        std::uint32_t offset = 0;
        std::uint32_t stored_size = 0;
        std::uint32_t size = 0;
        std::uint32_t compressed = 0;
        sha512_digest sha512{};
    };

    void read_directory();
    [[noreturn]] void fail(std::string const& why);

    std::map<std::string, res_entry> entries_;
    std::unique_ptr<std::streambuf> buffer_;
    std::mutex stream_mutex_;
    std::uint32_t base_ = 0;
    int version_ = -1;
    bool has_checksums_ = false;
    std::uint64_t file_size_ = 0;
    std::string name_;
};

} // namespace tavrenk::fs
