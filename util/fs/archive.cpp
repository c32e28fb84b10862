/*
 * Supplies the default behaviour of a file archive and a compound that layers several of them. The
 * defaults refuse changes with a log entry and build the text, stream and directory calls on read
 * and list_files. The compound asks its archives in the order they were added, so earlier ones
 * hide later files of the same name, and sends writes to one directory.
 */
#include "util/fs/archive.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/fs/res_archive.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <sstream>

namespace tavrenk {

boost::filesystem::path as_path(std::string const& text) {
    return boost::filesystem::path(text);
}

std::string path_as_string(boost::filesystem::path const& path) {
    return path.string();
}

namespace fs {

// Only logs; the caller gets no exception or result to tell that nothing was written.
void archive::write(std::string const& name, std::string const&) {
    log_error("Cannot write file '%s': archive not configured for writing.", name);
}

void archive::remove(std::string const& name) {
    log_error("Cannot remove file '%s': archive not configured for writing.", name);
}

void archive::rename(std::string const& from, std::string const& to) {
    log_error("Cannot rename file '%s' to '%s': archive not configured for writing.", from, to);
}

std::vector<std::string> archive::list_files_in_dir(std::string const& dir) {
    // An empty dir must not become the prefix "/".
    if (dir.empty()) return list_files(dir);
    auto names = list_files(dir + "/");
    for (auto& name : names)
        name.erase(0, dir.size() + 1);
    return names;
}

bool archive::wait_written(std::string const&) {
    return true;
}

std::unique_ptr<std::streambuf> archive::open_streambuf(std::string const& name, unsigned char flags) {
    if (flags & open_write)
        log_error("Cannot open file '%s' for writing: archive not configured for writing.", name);
    auto content = read(name);
    if (flags & open_text) content = as_utf8(content);
    // The buffer holds a copy of the whole file, so what is written to it stays in memory.
    return std::make_unique<std::stringbuf>(std::move(content), std::ios::in | std::ios::out);
}

std::string archive::read(std::string const& name) {
    std::string out;
    read(name, out);
    return out;
}

std::string archive::read_text(std::string const& name) {
    return as_utf8(read(name));
}

void archive::read_text(std::string const& name, std::string& out) {
    out = read_text(name);
}

void compound_archive::add_dir_archive(std::string const& dir) {
    auto a = std::make_shared<dir_archive>(dir);
    archives_.push_back(a);
    // The first directory added takes the writes; it is shared with the search list, so written
    // files can be read back through it.
    if (!writable_) writable_ = a;
}

bool compound_archive::add_res_archive(std::string const& file) {
    auto a = std::make_shared<res_archive>(file);
    // An archive that did not open is not added, and the search order stays as it was.
    if (!a->is_open()) return false;
    archives_.push_back(std::move(a));
    return true;
}

void compound_archive::read(std::string const& name, std::string& out) {
    for (auto const& a : archives_) {
        try {
            a->read(name, out);
            // Only a missing file moves the search on; other exceptions reach the caller.
            return;
        } catch (file_not_found const&) {
        }
    }
    BOOST_THROW_EXCEPTION(file_not_found(name));
}

void compound_archive::write(std::string const& name, std::string const& data) {
    if (writable_)
        writable_->write(name, data);
    else
        archive::write(name, data);
}

bool compound_archive::exists(std::string const& name) {
    return std::any_of(archives_.begin(), archives_.end(), [&](auto const& a) { return a->exists(name); });
}

std::vector<std::string> compound_archive::list_files(std::string const& prefix) {
    std::vector<std::string> names;
    for (auto const& a : archives_) {
        auto more = a->list_files(prefix);
        names.insert(names.end(), more.begin(), more.end());
    }
    // unique drops only neighbouring duplicates, so the sort has to come first. A name held by
    // several archives is then listed once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace fs
} // namespace tavrenk
