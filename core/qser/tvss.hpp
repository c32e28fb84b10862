#pragma once

#include "core/qser/codec.hpp"
#include "core/qser/tvss_core.hpp"

#include <string>

// Documents in the compact tvss byte form.
namespace tavrenk::qser {

class tvss_encoder final : public detail::tvss_encoding<encoder> {
public:
    void write_string(qstring const& s) override;
    void write_string(std::string const& s) { write_string(qstring(s)); }
    // The byte form has no floating-point element: throws tavrenk::serialization_error.
    void write_float(double x) override;
    void begin_object(int count) override;
    void end_object() override;
    void begin_array(int count) override;
    void end_array() override;
};

// Reads a document in order. A failure throws tavrenk::parse_error tagged with the position, the
// number of the element being read as its line, and the description.
class tvss_decoder final : public decoder, private detail::tvss_reader {
public:
    explicit tvss_decoder(std::string const& data);

    element_type get_element_type() const override;
    long long read_int() override;
    unsigned long long read_uint() override;
    std::string read_string() override;
    bool read_bool() override;
    void begin_object() override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    void skip_element() override;
    [[noreturn]] void fail(std::string const& message) const override;

    using detail::tvss_reader::position;
    using detail::tvss_reader::read_byte;
    using detail::tvss_reader::read_length;
    using detail::tvss_reader::read_uint;
    int element_count() const { return element_count_; }

private:
    // Counted as each operation starts, so a failure reports the element it failed in.
    int element_count_ = 0;
};

} // namespace tavrenk::qser
