/*
 * Turns virtual paths such as "BASE/a/b" into a place inside some archive. get_node builds a chain
 * of nodes up to a root and shares live ones through a cache of weak pointers. A node resolves
 * itself when first used: its parents come first, then it takes either the parent's own archive or
 * the one holding the parent. File operations pass to that archive with the inner path, and what
 * was found is kept until invalidate.
 */
#include "util/fs/node.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/fs/res_archive.hpp"
#include "util/text.hpp"

#include <boost/exception/get_error_info.hpp>

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace tavrenk::fs {
namespace {

root_table& root_storage() {
    static root_table table;
    return table;
}

std::string platform_base_dir() {
    std::unique_ptr<char, void (*)(void*)> text(SDL_GetBasePath(), SDL_free);
    // Without a platform answer the working folder serves.
    return text ? std::string(text.get()) : std::string();
}

bool make_roots() {
    // Logging first makes the log's statics outlive the roots, whose writers may log while they stop.
    log_debug("Creating the file system roots.");
    create_root_node("ROOT", std::make_shared<dir_archive>("/"));
    create_root_node("PWD", std::make_shared<dir_archive>(""));
    auto base = std::make_shared<dir_archive>(platform_base_dir());
    if (base->exists("base_dir.txt")) {
        auto text = as_utf8(base->read("base_dir.txt"));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        base = std::make_shared<dir_archive>(text);
    }
    create_root_node("BASE", base);
    return true;
}

} // namespace

root_table& get_roots() {
    static bool const made = make_roots();
    (void)made;
    return root_storage();
}

void create_root_node(std::string const& name, std::shared_ptr<fs::archive> archive) {
    // Uses root_storage directly: get_roots is still initialising its static when make_roots calls
    // this, and must not be entered again.
    root_storage()[name] = std::make_shared<node>(name, std::move(archive));
}

node_cache& get_cache() {
    static node_cache cache;
    return cache;
}

std::shared_ptr<node> get_node(std::string const& text) {
    if (text.empty()) return nullptr;
    if (auto it = get_cache().find(text); it != get_cache().end())
        if (auto n = it->second.lock()) return n;
    std::shared_ptr<node> n;
    if (auto const slash = text.rfind('/'); slash == std::string::npos) {
        auto& roots = get_roots();
        if (auto it = roots.find(text); it != roots.end()) n = it->second;
    } else {
        // "ROOT/a/b" asks for "ROOT/a", which asks for "ROOT". If the first element names no root,
        // the topmost parent is null and the node resolves to no archive.
        n = std::make_shared<node>(get_node(text.substr(0, slash)), text.substr(slash + 1), text);
    }
    // An unknown root is stored as an empty pointer, which fails to lock, so the next lookup
    // searches again and finds a root created since.
    get_cache()[text] = n;
    return n;
}

void sync() {
    // archive() resolves nothing, so plain files are passed over; their writes are pending in the
    // archive of a node above them, which they keep alive.
    for (auto const& [text, weak] : get_cache())
        if (auto n = weak.lock(); n && n->archive()) n->archive()->sync();
}

node::node(std::shared_ptr<node> parent, std::string name, std::string full_path)
    : parent_(std::move(parent)), name_(std::move(name)), full_path_(std::move(full_path)) {}

// Both flags start true, so nothing is looked up above a root. Having no containing archive, it
// can be listed but not read or written as a file.
node::node(std::string const& name, std::shared_ptr<fs::archive> archive)
    : name_(name), full_path_(name), resolved_as_file_(true), resolved_as_dir_(true),
      archive_(std::move(archive)) {}

void node::resolve_as_file() {
    if (resolved_as_file_) return;
    if (parent_) {
        // For "ROOT/a/b": if "a" is an archive, this node is "b" inside it; otherwise it is "a/b"
        // inside the archive of "ROOT".
        parent_->resolve_as_dir();
        // The entries of a damaged archive are absent: no containing archive.
        if (parent_->archive_) {
            containing_archive_ = parent_->archive_;
            inner_path_ = name_;
        } else if (!parent_->damaged_) {
            containing_archive_ = parent_->containing_archive_;
            inner_path_ = parent_->inner_path_ + "/" + name_;
        }
    }
    resolved_as_file_ = true;
}

void node::resolve_as_dir() {
    if (resolved_as_dir_) return;
    resolve_as_file();
    try {
        auto a = std::make_shared<res_archive>();
        a->open(open_streambuf(open_read), full_path_);
        // If the file was not opened as an archive, archive_ stays empty and children look in the
        // surrounding archive.
        if (a->is_open()) archive_ = std::move(a);
    } catch (file_not_found const&) {
        // No such file, or a real folder: not an archive.
    } catch (data_error const& e) {
        // Told once; the search paths then go on to their other alternatives.
        auto const* why = boost::get_error_info<error_description_info>(e);
        log_error("%s; its entries are ignored.", why ? *why : full_path_);
        damaged_ = true;
    }
    resolved_as_dir_ = true;
}

fs::archive& node::containing_archive() {
    resolve_as_file();
    // Reached for a path without a root or an entry below a damaged archive. Reading, writing and
    // opening throw here, while exists and wait_written give false and remove does nothing.
    if (!containing_archive_) BOOST_THROW_EXCEPTION(file_not_found(full_path_));
    return *containing_archive_;
}

std::unique_ptr<std::streambuf> node::open_streambuf(unsigned char flags) {
    return containing_archive().open_streambuf(inner_path_, flags);
}

std::string node::read() {
    return containing_archive().read(inner_path_);
}

void node::read(std::string& out) {
    containing_archive().read(inner_path_, out);
}

void node::write(std::string const& data) {
    containing_archive().write(inner_path_, data);
}

bool node::wait_written() {
    resolve_as_file();
    return containing_archive_ && containing_archive_->wait_written(inner_path_);
}

bool node::exists() {
    resolve_as_file();
    return containing_archive_ && containing_archive_->exists(inner_path_);
}

void node::remove() {
    resolve_as_file();
    if (containing_archive_) containing_archive_->remove(inner_path_);
}

std::vector<std::string> node::list_files() {
    resolve_as_dir();
    if (archive_) return archive_->list_files_in_dir("");
    if (containing_archive_) return containing_archive_->list_files_in_dir(inner_path_);
    return {};
}

void node::sync() {
    if (archive_) archive_->sync();
}

void node::invalidate() {
    // A root keeps its archive, which could not be found again from a parent. Children already
    // resolved hold on to theirs until they are invalidated themselves.
    if (!parent_) return;
    resolved_as_file_ = resolved_as_dir_ = damaged_ = false;
    inner_path_.clear();
    archive_.reset();
    containing_archive_.reset();
}

} // namespace tavrenk::fs
