#pragma once

#include "core/lexer.hpp"

#include <boost/container/vector.hpp>
#include <boost/rational.hpp>
#include <boost/unordered_map.hpp>

#include <string>

namespace tavrenk {

// A cursor over lexed tokens for hand-written readers. Lines and blocks come from the tokens' columns: a
// line is a token with the following tokens further to the right, a block a token with those at least as
// far right; the line stack limits what is offered. Every mismatch throws tavrenk::parse_error at the
// offending token. The tokens must outlive the scanner.
class token_scanner {
public:
    using iterator = token_vector::const_iterator;

    explicit token_scanner(token_vector const& tokens);
    // With token_at_last, a token exists at last and failures at the end report its position.
    token_scanner(iterator first, iterator last, bool token_at_last);
    void set_file_pos(bool token_at_last);

    bool at_end() const { return !available(); }
    bool operator!() const { return at_end(); }
    token const& operator*() const;
    token const* operator->() const { return &**this; }
    // A SYMBOL or WORD with the text.
    bool token_is_symbol(std::string const& text) const;
    // A WORD with the text.
    bool token_is_keyword(std::string const& text) const;
    // Whether accept_int, resp. accept_double, would succeed.
    bool token_is_int() const;
    bool token_is_double() const;

    token accept_token();
    void accept_symbol(std::string const& text);
    void accept_keyword(std::string const& text);
    qstring accept_name();
    qstring accept_string();
    qstring accept_single_quote_string();
    qstring accept_resource_name();
    // Decimal, or 0x, 0o and 0b prefixed; a k or M suffix multiplies by 1024 or 1048576.
    unsigned long long accept_uint();
    long long accept_int();
    double accept_double();
    void accept_end();

    token_scanner accept_line();
    token_scanner accept_block();
    void begin_line();
    void end_line();

    token_scanner& operator++();
    // Only inside an exception handler: steps back one token and rethrows.
    [[noreturn]] void revert();
    [[noreturn]] void fail(std::string const& message) const;

private:
    bool available() const;
    bool is_type(token::token_type type) const { return available() && current_->type == type; }
    qstring accept_text(token::token_type type, std::string const& message);
    void step_back();
    unsigned long long accept_digits();
    token_scanner accept_range(bool block);

    boost::container::vector<int> line_stack_;
    bool at_line_start_ = true;
    iterator first_;
    iterator current_;
    iterator end_;
    qstring file_;
    int line_ = 0;
    int column_ = 0;
};

// Parsers of polynomial and linear-function terms; nothing builds such terms yet, so they consume nothing
// and give the empty polynomial and the zero function.
using polynomial = boost::unordered_map<qstring, boost::rational<int>>;
struct linear_function {
    boost::rational<int> slope;
    boost::rational<int> offset;
};

polynomial parse_polynomial(token_scanner& scanner);
polynomial parse_simple_polynomial(token_scanner& scanner);
linear_function parse_linear_function(token_scanner& scanner);

} // namespace tavrenk
