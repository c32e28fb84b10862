#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <memory>

namespace tavrenk::audio {

class source;

// Immutable encoded sound in memory; any number of independent sources can be opened on it.
class clip : public boost::intrusive_ref_counter<clip, boost::thread_safe_counter> {
public:
    virtual ~clip() = default;
    // A new source positioned at the start; it keeps the clip alive.
    virtual std::unique_ptr<source> create_source() const = 0;
};

} // namespace tavrenk::audio
