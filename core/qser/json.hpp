#pragma once

#include "core/lexer.hpp"
#include "core/qser/codec.hpp"
#include "core/token_scanner.hpp"

#include <sstream>
#include <string>
#include <vector>

// Documents as indented JSON-like text, read back leniently: separators are optional, # and /* */
// comments are allowed, and integers may be written in any base the token scanner reads.
namespace tavrenk::qser {

class json_encoder final : public encoder {
public:
    // Strings must be UTF-8: others make utfcpp throw.
    void write_string(qstring const& s) override;
    void write_bool(bool b) override;
    void write_null() override;
    // Six significant digits, as a stream writes a double; the decoder cannot read them back.
    void write_float(double x) override;
    void write_int(long long v) override;
    void write_uint(unsigned long long v) override;
    void begin_object(int count) override;
    void end_object() override;
    void begin_array(int count) override;
    void end_array() override;
    std::string result() override { return output_.str(); }

private:
    void write_separator();
    void write_indentation();
    void begin(bool object);
    void end(bool object);

    // One entry per open container, 1 for an object.
    std::vector<unsigned char> containers_;
    bool in_object_ = false;
    bool first_ = true;
    bool key_next_ = false;
    std::ostringstream output_;
};

class json_decoder final : public decoder {
public:
    // Lexes the whole text at once; a \u escape that is no code point fails with "Invalid code point".
    explicit json_decoder(std::string const& text);
    json_decoder(json_decoder const&) = delete;
    json_decoder& operator=(json_decoder const&) = delete;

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

private:
    // Takes one "," or ":" if one comes next.
    void skip_separator();
    void accept_symbol(char const* symbol);

    token_vector tokens_;
    token_scanner scanner_;
    int depth_ = 0;
};

} // namespace tavrenk::qser
