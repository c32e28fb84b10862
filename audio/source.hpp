#pragma once

#include "core/qstring.hpp"

#include <boost/unordered_map.hpp>

#include <cstdint>
#include <vector>

namespace tavrenk::audio {

// A stream of interleaved 16-bit stereo samples at 48 kHz, left then right. Lengths and positions
// count samples of both channels together.
class source {
public:
    source() = default;
    source(source const&) = delete;
    source& operator=(source const&) = delete;
    virtual ~source() = default;

    virtual std::uint64_t length() const { return length_; }
    virtual void seek(std::uint64_t sample) { position_ = sample; }
    virtual std::uint64_t position() const { return position_; }
    // Reads up to count samples into buffer; returns how many were delivered.
    virtual std::uint64_t read(std::int16_t* buffer, std::uint64_t count) = 0;
    // Set once the end was reached or decoding failed; a later seek does not clear it.
    virtual bool at_end() const { return end_flag_; }
    virtual void set_parameter(qstring name, int value);
    virtual void reset_parameters();
    virtual void set_parameters(boost::unordered_map<qstring, int> const& parameters);

protected:
    std::vector<qstring> names_; // free for derived sources
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
    bool end_flag_ = false;
};

} // namespace tavrenk::audio
