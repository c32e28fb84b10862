/*
 * Writes values as indented ASCII text and reads such text back from tokens. The encoder is a
 * small state machine: write_separator runs before each element and decides from in_object_,
 * key_next_ and first_ whether a comma, a colon or a line break is due, and begin and end keep
 * those flags in step with the stack of open containers. The decoder lexes the whole text at
 * construction; each read then takes one token and a separator after it, so that the next token is
 * an element or a closing bracket.
 */
#include "core/qser/json.hpp"

#include "core/exception.hpp"
#include "core/nesting_limit.hpp"

#include <utf8.h>

#include <cstdio>

namespace tavrenk::qser {

namespace {

// Seven bytes hold the backslash, the u, four digits and the terminator, so unit must not exceed
// 0xFFFF; larger code points come as two calls.
void put_escape(std::ostream& out, std::uint32_t unit) {
    char text[7];
    std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(unit));
    out << text;
}

} // namespace

void json_encoder::write_indentation() {
    if (first_ && containers_.empty()) return;
    output_ << '\n' << std::string(2 * containers_.size(), ' ');
}

void json_encoder::write_separator() {
    // Inside an object calls alternate between key and value: for {"a": 1} the call for "a" clears
    // key_next_, and the call for 1 finds it clear, writes the colon and sets it again.
    if (in_object_ && !key_next_) {
        output_ << ": ";
        key_next_ = true;
        first_ = false;
        return;
    }
    if (!first_) output_ << ',';
    write_indentation();
    first_ = false;
    key_next_ = false;
}

void json_encoder::write_string(qstring const& s) {
    write_separator();
    output_ << '"';
    for (auto it = s.str().begin(); it != s.str().end();) {
        // The checked utf8::next throws on malformed UTF-8 and does not read past the end.
        auto const c = utf8::next(it, s.str().end());
        if (c == '"' || c == '\\')
            output_ << '\\' << static_cast<char>(c);
        else if (c == '\n')
            output_ << "\\n";
        else if (c >= 0x20 && c <= 0x7E)
            output_ << static_cast<char>(c);
        else if (c <= 0xFFFF)
            put_escape(output_, c);
        else {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives the units d83d and
            // de00.
            put_escape(output_, (c - 0x10000) / 0x400 + 0xD800);
            put_escape(output_, (c - 0x10000) % 0x400 + 0xDC00);
        }
    }
    output_ << '"';
}

void json_encoder::write_bool(bool b) {
    write_separator();
    output_ << (b ? "true" : "false");
}

void json_encoder::write_null() {
    write_separator();
    output_ << "null";
}

void json_encoder::write_float(double x) {
    write_separator();
    output_ << x;
}

void json_encoder::write_int(long long v) {
    write_separator();
    output_ << v;
}

void json_encoder::write_uint(unsigned long long v) {
    write_separator();
    output_ << v;
}

void json_encoder::begin(bool object) {
    // The container is itself an element of the outer one, so its separator is due before the
    // state changes to the inner one.
    write_separator();
    output_ << (object ? '{' : '[');
    containers_.push_back(object ? 1 : 0);
    in_object_ = key_next_ = object;
    first_ = true;
}

void json_encoder::end(bool object) {
    // Needs an open container. It is popped first so that the bracket is indented like the outer
    // level.
    containers_.pop_back();
    in_object_ = !containers_.empty() && containers_.back() == 1;
    // Only an empty outermost container closes on its opening line, as [].
    if (!first_ || !containers_.empty()) output_ << '\n' << std::string(2 * containers_.size(), ' ');
    output_ << (object ? '}' : ']');
    // The closed container was a member's value if the outer one is an object, so a key follows.
    key_next_ = in_object_;
    first_ = false;
}

void json_encoder::begin_object(int) {
    begin(true);
}

void json_encoder::end_object() {
    end(true);
}

void json_encoder::begin_array(int) {
    begin(false);
}

void json_encoder::end_array() {
    end(false);
}

json_decoder::json_decoder(std::string const& text) : tokens_(lex_document(text)), scanner_(tokens_) {}

element_type json_decoder::get_element_type() const {
    if (scanner_.at_end()) return element_type::none;
    if (scanner_.token_is_symbol("[")) return element_type::array;
    if (scanner_.token_is_symbol("{")) return element_type::object;
    // Either bracket ends a container here; the end call that follows checks that it is the right
    // one.
    if (scanner_.token_is_symbol("]") || scanner_.token_is_symbol("}")) return element_type::none;
    if (scanner_.token_is_keyword("null")) return element_type::null;
    if (scanner_.token_is_keyword("true") || scanner_.token_is_keyword("false")) return element_type::boolean;
    // A string token is never a number, and telling a non-number from one costs an exception.
    if (scanner_->type == token::STRING) return element_type::string;
    if (scanner_.token_is_int()) return element_type::integer;
    fail("Invalid json element");
}

void json_decoder::skip_separator() {
    // Commas and colons are optional and interchangeable, so [1 2] reads like [1, 2].
    if (scanner_.token_is_symbol(","))
        ++scanner_;
    else if (scanner_.token_is_symbol(":"))
        ++scanner_;
}

long long json_decoder::read_int() {
    auto const v = scanner_.accept_int();
    skip_separator();
    return v;
}

unsigned long long json_decoder::read_uint() {
    auto const v = scanner_.accept_uint();
    skip_separator();
    return v;
}

std::string json_decoder::read_string() {
    auto const s = scanner_.accept_string();
    skip_separator();
    return s;
}

bool json_decoder::read_bool() {
    bool const b = scanner_.token_is_keyword("true");
    scanner_.accept_keyword(b ? "true" : "false");
    skip_separator();
    return b;
}

void json_decoder::accept_symbol(char const* symbol) {
    scanner_.accept_symbol(symbol);
    skip_separator();
}

void json_decoder::begin_object() {
    accept_symbol("{");
}

void json_decoder::end_object() {
    accept_symbol("}");
}

void json_decoder::begin_array() {
    accept_symbol("[");
}

void json_decoder::end_array() {
    accept_symbol("]");
}

void json_decoder::skip_element() {
    switch (get_element_type()) {
    case element_type::null:
        scanner_.accept_keyword("null");
        skip_separator();
        break;
    case element_type::boolean:
        read_bool();
        break;
    case element_type::integer:
        read_int();
        break;
    case element_type::string:
        read_string();
        break;
    case element_type::array:
    case element_type::object: {
        nesting_level const level(depth_);
        if (level.too_deep()) fail(nesting_too_deep);
        // Has to be found out before accept_symbol moves past the bracket.
        bool const object = scanner_.token_is_symbol("{");
        accept_symbol(object ? "{" : "[");
        while (get_element_type() != element_type::none)
            skip_element();
        accept_symbol(object ? "}" : "]");
        break;
    }
    case element_type::none:
        fail("No element to skip.");
    }
}

void json_decoder::fail(std::string const& message) const {
    scanner_.fail(message);
}

} // namespace tavrenk::qser
