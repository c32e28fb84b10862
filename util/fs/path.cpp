/*
 * Resolves a text of alternative places into nodes and carries file operations out on them.
 * Reading and listing work down nodes_ in order, while writing touches its first node alone.
 * joined_nodes_ receives the same text edits but otherwise counts only for removal, the parent,
 * str() and the emptiness test. Whatever fills or changes the two lists finishes with
 * remove_duplicate_nodes().
 */
#include "util/fs/path.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/text.hpp"

#include <boost/exception/diagnostic_information.hpp>

#include <algorithm>

namespace tavrenk::fs {

// Empty elements are skipped, so "a||b" looks up just "a" and "b". Stepping one past each end is
// what stops the loop: for "a|b" start goes 0, 2, 4, and 4 exceeds the size 3.
path::path(std::string const& text) {
    size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        // A lone element that names no root gives no node and is dropped.
        if (end > start)
            if (auto n = get_node(text.substr(start, end - start))) nodes_.push_back(std::move(n));
        start = end + 1;
    }
    remove_duplicate_nodes();
}

// Looks up a new node for each changed text instead of altering the old node, because copies of a
// path share their nodes.
template <class F> void path::replace_nodes(F&& replace) {
    for (auto* list : {&nodes_, &joined_nodes_})
        for (auto& n : *list)
            n = get_node(replace(n->full_path()));
    remove_duplicate_nodes();
}

path& path::operator/=(std::string const& element) {
    replace_nodes([&](std::string const& full) { return full + "/" + element; });
    return *this;
}

path& path::operator+=(std::string const& suffix) {
    replace_nodes([&](std::string const& full) { return full + suffix; });
    return *this;
}

path& path::operator|=(path const& other) {
    nodes_.insert(nodes_.end(), other.nodes_.begin(), other.nodes_.end());
    joined_nodes_.insert(joined_nodes_.end(), other.joined_nodes_.begin(), other.joined_nodes_.end());
    remove_duplicate_nodes();
    return *this;
}

// The other path's alternatives become joined nodes here, so remove() reaches them but read() and
// write() do not.
path& path::operator&=(path const& other) {
    joined_nodes_.insert(joined_nodes_.end(), other.nodes_.begin(), other.nodes_.end());
    joined_nodes_.insert(joined_nodes_.end(), other.joined_nodes_.begin(), other.joined_nodes_.end());
    remove_duplicate_nodes();
    return *this;
}

// Compares node pointers, not texts, and only neighbours: A, A, B becomes A, B, while A, B, A
// stays as it is. The search order is kept.
void path::remove_duplicate_nodes() {
    for (auto* list : {&nodes_, &joined_nodes_})
        list->erase(std::unique(list->begin(), list->end()), list->end());
}

std::string path::read() const {
    std::string out;
    read(out);
    return out;
}

void path::read(std::string& out) const {
    for (auto const& n : nodes_) {
        // Only a missing file moves the search on; any other exception leaves at once and later
        // alternatives are not tried.
        try {
            n->read(out);
            return;
        } catch (file_not_found const&) {
        }
    }
    BOOST_THROW_EXCEPTION(file_not_found(str()));
}

std::string path::read_text() const {
    return as_utf8(read());
}

void path::write(std::string const& data) const {
    if (nodes_.empty()) BOOST_THROW_EXCEPTION(file_not_found(str()));
    nodes_.front()->write(data);
}

bool path::wait_written() const {
    return !nodes_.empty() && nodes_.front()->wait_written();
}

std::unique_ptr<std::streambuf> path::open_streambuf(unsigned char flags) const {
    // A write must not fall through to a later alternative, so it gets at most one candidate; zero
    // candidates lead straight to the null result.
    auto const candidates = (flags & open_write) ? std::min<size_t>(nodes_.size(), 1) : nodes_.size();
    for (size_t i = 0; i < candidates; ++i) {
        try {
            return nodes_[i]->open_streambuf(flags);
        } catch (file_not_found const& e) {
            log_warning("%s", boost::diagnostic_information(e));
        }
    }
    return nullptr;
}

bool path::exists() const {
    return std::any_of(nodes_.begin(), nodes_.end(), [](auto const& n) { return n->exists(); });
}

void path::remove() const {
    for (auto const* list : {&nodes_, &joined_nodes_})
        for (auto const& n : *list)
            n->remove();
}

std::vector<std::string> path::list_files() const {
    // A single node's list is returned in the order the node gives; merged lists are sorted first
    // because std::unique removes only adjacent repeats.
    if (nodes_.size() == 1) return nodes_.front()->list_files();
    std::vector<std::string> names;
    for (auto const& n : nodes_) {
        auto more = n->list_files();
        names.insert(names.end(), more.begin(), more.end());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

path path::parent() const {
    path p;
    // Nodes without a parent are left out, so the result can be empty. Alternatives lying side by
    // side in one directory may yield the same parent twice, hence the clean-up afterwards.
    for (auto [from, to] : {std::pair{&nodes_, &p.nodes_}, std::pair{&joined_nodes_, &p.joined_nodes_}})
        for (auto const& n : *from)
            if (n->parent()) to->push_back(n->parent());
    p.remove_duplicate_nodes();
    return p;
}

std::string path::get_extension() const {
    if (nodes_.empty()) return {};
    // Only the first alternative counts. "a.tar.gz" gives "gz", while ".profile" and a name
    // without a dot give an empty text.
    auto const& name = nodes_.front()->name();
    auto const dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::string path::str() const {
    std::string text;
    for (auto const& n : nodes_) {
        if (!text.empty()) text += '|';
        text += n->full_path();
    }
    for (auto const& n : joined_nodes_)
        text += "&" + n->full_path();
    return text;
}

std::string read_text_from(path const& search, std::string const& name) {
    return (search / name).read_text();
}

} // namespace tavrenk::fs
