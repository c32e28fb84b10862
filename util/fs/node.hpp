#pragma once

#include "util/fs/archive.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrenk::fs {

// One virtual path such as "ROOT/a/b". It finds out lazily which archive holds it and whether its own
// file is an archive that acts as a folder.
class node {
public:
    node(std::shared_ptr<node> parent, std::string name, std::string full_path);
    // A root: its own archive, nothing to resolve.
    node(std::string const& name, std::shared_ptr<fs::archive> archive);

    void resolve_as_file();
    void resolve_as_dir();
    std::unique_ptr<std::streambuf> open_streambuf(unsigned char flags);
    std::string read();
    void read(std::string& out);
    bool exists();
    void write(std::string const& data);
    bool wait_written();
    void remove();
    std::vector<std::string> list_files();
    void sync();
    void invalidate();

    std::shared_ptr<node> const& parent() const { return parent_; }
    std::string const& name() const { return name_; }
    std::string const& full_path() const { return full_path_; }
    std::shared_ptr<fs::archive> const& archive() const { return archive_; }

private:
    fs::archive& containing_archive();

    std::shared_ptr<node> parent_;
    std::string name_;
    std::string full_path_;
    bool resolved_as_file_ = false;
    bool resolved_as_dir_ = false;
    // Its own file began as a resource archive but could not be read as one.
    bool damaged_ = false;
    std::shared_ptr<fs::archive> archive_;
    std::shared_ptr<fs::archive> containing_archive_;
    std::string inner_path_;
};

using root_table = std::unordered_map<std::string, std::shared_ptr<node>>;
using node_cache = std::unordered_map<std::string, std::weak_ptr<node>>;

// "ROOT" (the file system's root), "PWD" (the working folder) and "BASE" (the program's folder, or the
// folder named in its "base_dir.txt").
root_table& get_roots();
void create_root_node(std::string const& name, std::shared_ptr<fs::archive> archive);
node_cache& get_cache();
// Null for the empty text and for a single element that names no root.
std::shared_ptr<node> get_node(std::string const& text);
// Finishes the pending writes of every archive that a live node is.
void sync();

} // namespace tavrenk::fs
