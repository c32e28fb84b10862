#pragma once

#include "core/qser/tvss_core.hpp"
#include "core/serialization/codec.hpp"

#include <string>

// Object graphs in the compact tvss byte form: the document's signature, then one top-level array
// holding the document type, the version and the content.
namespace tavrenk::serialization_detail {

// The version every compact graph is written with.
inline constexpr unsigned tvss_graph_version = 138;

class tvss_encoder final : public qser::detail::tvss_encoding<encoder> {
public:
    // Writes the header at once.
    explicit tvss_encoder(qstring const& doc_type);

    void write_field_name(qstring const& name) override;
    void write_string(qstring const& s) override;
    void write_float(double x) override;
    void write_static_name(qstring const& name) override;
    void write_object_ref(int number) override;
    void begin_object(int number, qstring const& class_id) override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;

    // Kind 0 is a string value, 1 a member name, 2 a static-object name.
    void write_string_of_kind(qstring const& s, int kind);
};

// Reads a graph in order. A failure throws tavrenk::parse_error tagged with the position and the
// description.
class tvss_decoder final : public decoder, private qser::detail::tvss_reader {
public:
    // Reads the header at once; fails unless the document is of type doc_type.
    tvss_decoder(std::string const& data, qstring doc_type);

    void expect_field_name(qstring const& expected) override;
    qstring read_field_name() override;
    qstring peek_field_name() override;
    qstring read_string() override;
    bool read_bool() override;
    long long read_int() override;
    unsigned long long read_uint() override;
    double read_float() override;
    [[noreturn]] void fail(std::string const& message) const override;
    void read_null() override;
    qstring read_static_name() override;
    int read_object_ref() override;
    qstring begin_object(int number) override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    int get_version() override { return version_; }
    bool is_null() override;
    bool is_static_name() override;
    bool is_object_ref() override;
    bool is_object() override;
    bool is_array() override;
    bool is_field_name() override;
    bool is_string() override;
    bool is_int() override;
    bool is_bool() override;
    bool is_float() override;
    bool is_end() override;

    using qser::detail::tvss_reader::position;
    using qser::detail::tvss_reader::read_uint;
    qstring read_string_of_kind(int kind);

private:
    int version_ = 0;
};

} // namespace tavrenk::serialization_detail
