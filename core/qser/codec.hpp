#pragma once

#include "core/qstring.hpp"

#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <string>

// The interfaces through which structured documents are written and read: null, booleans, 64-bit
// integers and strings, nested in arrays and objects (an object's members are a key string and a value
// each). Owners hold codecs by intrusive pointer.
namespace tavrenk::qser {

enum class element_type : int {
    null = 0,
    boolean = 1,
    integer = 2,
    string = 3,
    array = 4,
    object = 5,
    none = 6
};

class encoder : public boost::intrusive_ref_counter<encoder, boost::thread_safe_counter> {
public:
    virtual ~encoder() = default;
    virtual void write_string(qstring const& s) = 0;
    virtual void write_bool(bool b) = 0;
    virtual void write_null() = 0;
    virtual void write_float(double x) = 0;
    virtual void write_int(long long v) = 0;
    virtual void write_uint(unsigned long long v) = 0;
    // The count is the number of members or elements when known, -1 otherwise.
    virtual void begin_object(int count) = 0;
    virtual void end_object() = 0;
    virtual void begin_array(int count) = 0;
    virtual void end_array() = 0;
    virtual std::string result() = 0;
};

class decoder : public boost::intrusive_ref_counter<decoder, boost::thread_safe_counter> {
public:
    virtual ~decoder() = default;
    // The kind of the next element, consuming nothing; none at the end of a container or of the data.
    virtual element_type get_element_type() const = 0;
    virtual long long read_int() = 0;
    virtual unsigned long long read_uint() = 0;
    virtual std::string read_string() = 0;
    virtual bool read_bool() = 0;
    virtual void begin_object() = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    // Consumes one whole element, a container with everything in it; null is read this way.
    virtual void skip_element() = 0;
    [[noreturn]] virtual void fail(std::string const& message) const = 0;
};

} // namespace tavrenk::qser
