#pragma once

#include "core/qstring.hpp"
#include "util/bin_ostream.hpp"

#include <boost/container/vector.hpp>

#include <cstdint>
#include <sstream>
#include <string>

namespace tavrenk {

// Builds a RIFF file in memory. Four-character codes are given as strings (their first four
// characters; shorter ones are padded with blanks) or as numbers (least significant byte first).
// Every open is balanced by close_chunk, and a last close_chunk ends the RIFF container itself.
class riff_writer {
public:
    explicit riff_writer(qstring form);
    explicit riff_writer(unsigned int form);
    riff_writer(riff_writer const&) = delete;
    riff_writer& operator=(riff_writer const&) = delete;

    void init(unsigned int form);
    // Opens a chunk; its data is written through the returned stream.
    bin_ostream& open_chunk(qstring id);
    bin_ostream& open_chunk(unsigned int id);
    void open_list(qstring type);
    void open_list(unsigned int type);
    // Closes the innermost open chunk, list or the RIFF container, filling in its size.
    void close_chunk();

    bin_ostream& stream() { return out; }
    // The bytes written so far; sizes of what is still open read 0.
    std::string str() const { return buffer.str(); }

private:
    void open_sized(unsigned int id);

    boost::container::vector<std::int32_t> open_sizes; // positions of the open size fields
    std::ostringstream buffer;
    bin_ostream out;
};

} // namespace tavrenk
