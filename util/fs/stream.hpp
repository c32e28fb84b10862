#pragma once

#include "util/fs/path.hpp"

#include <istream>
#include <memory>
#include <ostream>

namespace tavrenk::fs {

// A standard stream that owns its stream buffer; without one it is in the bad state.
template <class S> class generic_stream : public S {
public:
    generic_stream() : S(nullptr) {}
    generic_stream(generic_stream const&) = delete;
    generic_stream& operator=(generic_stream const&) = delete;
    ~generic_stream() override { std::unique_ptr<std::streambuf> old(this->rdbuf(nullptr)); }

    // Deleting the old buffer writes out what it still holds.
    void set_buffer(std::unique_ptr<std::streambuf> buffer) {
        std::unique_ptr<std::streambuf> old(this->rdbuf(buffer.release()));
    }
};

// A stream on a search path, opened with the flags plus its own mode bit M.
template <class G, unsigned char M> class file_stream : public G {
public:
    file_stream(path const& p, unsigned char flags) {
        this->set_buffer(p.open_streambuf(static_cast<unsigned char>(flags | M)));
    }
};

using input_file_stream = file_stream<generic_stream<std::istream>, open_read>;
using output_file_stream = file_stream<generic_stream<std::ostream>, open_write>;

} // namespace tavrenk::fs
