#pragma once

#include "util/fs/node.hpp"

namespace tavrenk::fs {

// Alternatives separated by "|": reading takes the first alternative that has the file, writing goes to
// the first alternative. Texts are taken literally.
class path {
public:
    path() = default;
    explicit path(std::string const& text);

    path& operator/=(std::string const& element);
    // Extends the last element, as in adding ".bak".
    path& operator+=(std::string const& suffix);
    path& operator|=(path const& other);
    path& operator&=(path const& other);
    void remove_duplicate_nodes();

    std::string read() const;
    // Fills the caller's string, reusing its memory.
    void read(std::string& out) const;
    std::string read_text() const;
    void write(std::string const& data) const;
    // Waits for the queued writes to the first alternative; true when the last of them reached the disk.
    bool wait_written() const;
    // A stream buffer owned by the caller, or null when nothing opened (each miss is logged at wrn).
    std::unique_ptr<std::streambuf> open_streambuf(unsigned char flags) const;
    bool exists() const;
    void remove() const;
    std::vector<std::string> list_files() const;
    path parent() const;
    std::string get_extension() const;
    // The text that failures carry.
    std::string str() const;
    bool operator!() const { return nodes_.empty() && joined_nodes_.empty(); }

    std::vector<std::shared_ptr<node>> const& nodes() const { return nodes_; }

private:
    template <class F> void replace_nodes(F&& replace);

    std::vector<std::shared_ptr<node>> nodes_;
    std::vector<std::shared_ptr<node>> joined_nodes_;
};

inline path operator/(path p, std::string const& element) {
    return p /= element;
}

// The text of the file `name` under a search path, as UTF-8.
std::string read_text_from(path const& search, std::string const& name);

} // namespace tavrenk::fs
