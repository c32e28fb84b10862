#pragma once

#include <boost/filesystem/path.hpp>

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace tavrenk {

boost::filesystem::path as_path(std::string const& text);
std::string path_as_string(boost::filesystem::path const& path);

namespace fs {

// Open flags of stream buffers, one byte.
inline constexpr unsigned char open_read = 1;
inline constexpr unsigned char open_write = 2;
inline constexpr unsigned char open_text = 8;

// A folder-like store of files named like "a/b/c". A missing file is reported by
// tavrenk::file_not_found carrying the name.
class archive {
public:
    archive() = default;
    archive(archive const&) = delete;
    archive& operator=(archive const&) = delete;
    virtual ~archive() = default;

    virtual void read(std::string const& name, std::string& out) = 0;
    virtual void write(std::string const& name, std::string const& data);
    virtual void remove(std::string const& name);
    virtual void rename(std::string const& from, std::string const& to);
    virtual bool exists(std::string const& name) = 0;
    // Names beginning with the prefix, sorted in byte order.
    virtual std::vector<std::string> list_files(std::string const& prefix) = 0;
    // Names below the folder, relative to it.
    virtual std::vector<std::string> list_files_in_dir(std::string const& dir);
    // Finishes pending writes.
    virtual void sync() {}
    // Waits for the queued writes of one name; true unless the last of them failed to reach the disk.
    virtual bool wait_written(std::string const& name);
    virtual std::unique_ptr<std::streambuf> open_streambuf(std::string const& name, unsigned char flags);

    std::string read(std::string const& name);
    std::string read_text(std::string const& name);
    void read_text(std::string const& name, std::string& out);
};

// Several archives searched in order; the first directory archive added takes the writes.
class compound_archive : public archive {
public:
    void add_dir_archive(std::string const& dir);
    bool add_res_archive(std::string const& file);

    using archive::read;
    void read(std::string const& name, std::string& out) override;
    void write(std::string const& name, std::string const& data) override;
    bool exists(std::string const& name) override;
    std::vector<std::string> list_files(std::string const& prefix) override;

private:
    std::vector<std::shared_ptr<archive>> archives_;
    std::shared_ptr<archive> writable_;
};

} // namespace fs
} // namespace tavrenk
