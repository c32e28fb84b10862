#pragma once

#include "core/qstring.hpp"

#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <string>

// The interfaces through which the serializer writes object graphs and the deserializer reads them back,
// in the compact byte form or in text. A graph is read with the same sequence of operations that wrote it.
namespace tavrenk::serialization_detail {

class encoder : public boost::intrusive_ref_counter<encoder, boost::thread_safe_counter> {
public:
    virtual ~encoder() = default;
    // The name of the member whose value follows.
    virtual void write_field_name(qstring const& name) = 0;
    virtual void write_string(qstring const& s) = 0;
    virtual void write_bool(bool b) = 0;
    virtual void write_float(double x) = 0;
    virtual void write_int(long long v) = 0;
    virtual void write_uint(unsigned long long v) = 0;
    virtual void write_null() = 0;
    // A reference to a static object by its name.
    virtual void write_static_name(qstring const& name) = 0;
    // A reference to an object already written, by its number.
    virtual void write_object_ref(int number) = 0;
    // Opens an object written by value; its content follows up to end_object.
    virtual void begin_object(int number, qstring const& class_id) = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    // Closes the document's top-level array.
    virtual void finish() { end_array(); }
    virtual std::string result() = 0;
    virtual void write_byte(unsigned char b) { write_int(b); }
    virtual void write_bytes(unsigned char const* bytes, int n) {
        for (int i = 0; i < n; ++i)
            write_byte(bytes[i]);
    }
};

class decoder : public boost::intrusive_ref_counter<decoder, boost::thread_safe_counter> {
public:
    virtual ~decoder() = default;
    // Reads a member name and fails unless it is the expected one.
    virtual void expect_field_name(qstring const& expected) = 0;
    virtual qstring read_field_name() = 0;
    // The next member name, leaving the input where it was.
    virtual qstring peek_field_name() = 0;
    virtual qstring read_string() = 0;
    virtual bool read_bool() = 0;
    virtual long long read_int() = 0;
    virtual unsigned long long read_uint() = 0;
    virtual double read_float() = 0;
    // Reads the end of the top-level array.
    virtual void finish() { end_array(); }
    [[noreturn]] virtual void fail(std::string const& message) const = 0;
    virtual void read_null() = 0;
    virtual qstring read_static_name() = 0;
    // Returns the number of the earlier object referred to.
    virtual int read_object_ref() = 0;
    // Opens an object written by value and returns its class id; number is the one the reader expects.
    virtual qstring begin_object(int number) = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    // The version read from the document header.
    virtual int get_version() = 0;
    // What comes next, consuming nothing.
    virtual bool is_null() = 0;
    virtual bool is_static_name() = 0;
    virtual bool is_object_ref() = 0;
    virtual bool is_object() = 0;
    virtual bool is_array() = 0;
    virtual bool is_field_name() = 0;
    virtual bool is_string() = 0;
    virtual bool is_int() = 0;
    virtual bool is_bool() = 0;
    virtual bool is_float() = 0;
    // True at the end of the innermost array or object, or of the input.
    virtual bool is_end() = 0;
};

} // namespace tavrenk::serialization_detail
