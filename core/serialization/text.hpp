#pragma once

#include "core/serialization/codec.hpp"
#include "core/token_scanner.hpp"

#include <boost/unordered_map.hpp>

#include <string>
#include <string_view>

// Object graphs as indented text: one element a line, a member's value on its name's line, values and
// closing markers ended by a comma. The first byte of every such document is "[".
namespace tavrenk::serialization_detail {

class text_encoder final : public encoder {
public:
    // Writes the header lines at once.
    explicit text_encoder(qstring const& doc_type);

    void write_field_name(qstring const& name) override;
    void write_string(qstring const& s) override;
    void write_bool(bool b) override;
    void write_float(double x) override;
    void write_int(long long v) override;
    void write_uint(unsigned long long v) override;
    void write_null() override;
    void write_static_name(qstring const& name) override;
    void write_object_ref(int number) override;
    void begin_object(int number, qstring const& class_id) override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    std::string result() override { return output_; }

private:
    // The indentation, or nothing right after a member name.
    std::string& line_start();
    // A value's line: the text and ",\n".
    void value(std::string_view text);
    // The escaped form in quotes q; documents repeat their strings, so each is escaped once.
    std::string const& quoted(qstring const& s, char q);

    std::string output_;
    boost::unordered_map<qstring, std::string> single_quoted_;
    boost::unordered_map<qstring, std::string> double_quoted_;
    int depth_ = 0;
    bool after_field_name_ = false;
};

// Reads a graph in order. Line breaks and indentation carry no meaning; commas and colons between values
// are optional. A failure throws tavrenk::parse_error with the line and column of the offending token.
class text_decoder final : public decoder {
public:
    // Lexes the whole text and reads the header; fails unless the document is of type doc_type.
    text_decoder(std::string const& text, qstring doc_type);
    text_decoder(text_decoder const&) = delete;
    text_decoder& operator=(text_decoder const&) = delete;

    void expect_field_name(qstring const& expected) override;
    qstring read_field_name() override;
    // The empty string when no member name comes next.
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

    // Consumes one "," or else one ":", if there.
    void skip_separator();

private:
    int read_small_int();

    token_vector tokens_;
    token_scanner scanner_;
    int version_ = 0;
};

} // namespace tavrenk::serialization_detail
