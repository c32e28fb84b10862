/*
 * Walks a cursor over lexed tokens and converts them to words, strings and numbers. Whether a
 * token is on offer is decided in available(), which weighs its column against the innermost entry
 * of line_stack_, so to the checks and accept methods the next line's tokens look absent.
 * begin_line and end_line push and pop that entry and must be paired. accept_range cuts out a line
 * or block as a scanner of its own, with an empty stack.
 */
#include "core/token_scanner.hpp"

#include "core/exception.hpp"
#include "util/portable_float.hpp"

#include <boost/lexical_cast.hpp>

#include <climits>
#include <cstdint>

namespace tavrenk {

namespace {

// Letters past f still get values from 16 up, and other characters INT_MAX, so one comparison with
// the base rejects both. The suffixes k (20) and M (22) thus end the digits in base 16 too.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return INT_MAX;
}

// Whether the consumer succeeds on a copy; only a parse_error counts as failing.
template <class Result> bool succeeds(token_scanner copy, Result (token_scanner::*accept)()) {
    try {
        (copy.*accept)();
        return true;
    } catch (parse_error const&) {
        return false;
    }
}

} // namespace

token_scanner::token_scanner(token_vector const& tokens)
    : first_(tokens.begin()), current_(tokens.begin()), end_(tokens.end()) {
    set_file_pos(false);
}

token_scanner::token_scanner(iterator first, iterator last, bool token_at_last)
    : first_(first), current_(first), end_(last) {
    set_file_pos(token_at_last);
}

void token_scanner::set_file_pos(bool token_at_last) {
    // An empty range with no token after it has nothing to take a position from, and end_ - 1
    // would be out of bounds.
    if (!token_at_last && end_ == first_) {
        file_ = qstring();
        line_ = column_ = 0;
        return;
    }
    auto const& at = token_at_last ? *end_ : *(end_ - 1);
    file_ = at.file;
    line_ = at.line;
    column_ = at.column;
}

// The first token of a begun line sits exactly at the stacked column, so at_line_start_ has to let
// it through. With 4 on the stack, a later token at column 7 is offered, while one at column 4 is
// held back.
bool token_scanner::available() const {
    return current_ != end_ &&
           (line_stack_.empty() || at_line_start_ || current_->column > line_stack_.back());
}

token const& token_scanner::operator*() const {
    if (!available()) fail("Access past end of line");
    return *current_;
}

bool token_scanner::token_is_symbol(std::string const& text) const {
    return (is_type(token::SYMBOL) || is_type(token::WORD)) && current_->text.str() == text;
}

bool token_scanner::token_is_keyword(std::string const& text) const {
    return is_type(token::WORD) && current_->text.str() == text;
}

bool token_scanner::token_is_int() const {
    return succeeds(*this, &token_scanner::accept_int);
}

bool token_scanner::token_is_double() const {
    return succeeds(*this, &token_scanner::accept_double);
}

token token_scanner::accept_token() {
    if (!available()) fail("At end of line");
    token t = *current_;
    ++*this;
    return t;
}

void token_scanner::accept_symbol(std::string const& text) {
    if (!token_is_symbol(text)) fail("expected symbol '" + text + "'");
    ++*this;
}

void token_scanner::accept_keyword(std::string const& text) {
    if (!token_is_keyword(text)) fail("expected keyword '" + text + "'");
    ++*this;
}

qstring token_scanner::accept_text(token::token_type type, std::string const& message) {
    if (!is_type(type)) fail(message);
    auto text = current_->text;
    ++*this;
    return text;
}

qstring token_scanner::accept_name() {
    return accept_text(token::WORD, "expected word");
}

qstring token_scanner::accept_string() {
    return accept_text(token::STRING, "expected string");
}

qstring token_scanner::accept_single_quote_string() {
    return accept_text(token::SINGLE_QUOTE_STRING, "expected single quote string");
}

qstring token_scanner::accept_resource_name() {
    return accept_text(token::RESOURCE, "expected resource");
}

unsigned long long token_scanner::accept_digits() {
    if (!is_type(token::WORD) || digit_value(current_->text[0]) > 9) fail("expected number");
    auto const& text = current_->text.str();
    int base = 10;
    std::size_t i = 0;
    if (text.size() >= 3 && text[0] == '0') {
        base = text[1] == 'o' ? 8 : text[1] == 'x' ? 16 : text[1] == 'b' ? 2 : 10;
        if (base != 10) i = 2;
    }
    unsigned long long value = 0;
    auto const ubase = static_cast<unsigned long long>(base);
    for (; i < text.size() && digit_value(text[i]) < base; ++i) {
        auto const digit = static_cast<unsigned long long>(digit_value(text[i]));
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. At
        // 1844674407370955161 in base 10 a digit 5 still fits and gives ULLONG_MAX, while a 6
        // fails.
        if (value > (ULLONG_MAX - digit) / ubase) fail("Illegal numeric literal");
        value = value * ubase + digit;
    }
    if (i < text.size()) {
        int const shift = text[i] == 'k' ? 10 : text[i] == 'M' ? 20 : 0;
        // The suffix must be the last character and may shift no set bit out: 4k gives 4096.
        // Testing shift for 0 first avoids an undefined shift by 64.
        if (shift == 0 || i + 1 != text.size() || value >> (64 - shift) != 0) fail("Illegal numeric literal");
        value <<= shift;
    }
    ++*this;
    return value;
}

// Signs are taken in a loop rather than one call per sign, so that a long run of them cannot exhaust the
// stack; a failure after them steps back over each, as one call per sign would.
unsigned long long token_scanner::accept_uint() {
    int signs = 0;
    for (; token_is_symbol("+"); ++signs)
        ++*this;
    try {
        return accept_digits();
    } catch (parse_error const&) {
        for (; signs > 0; --signs)
            step_back();
        throw;
    }
}

long long token_scanner::accept_int() {
    if (!token_is_symbol("-")) {
        auto const m = accept_uint();
        if (m > static_cast<unsigned long long>(INT64_MAX)) fail("Positive integer out of range.");
        return static_cast<long long>(m);
    }
    ++*this;
    unsigned long long m = 0;
    try {
        m = accept_uint();
    } catch (parse_error const&) {
        // accept_uint has already stepped back over its own plus signs, so one step for the minus
        // restores the cursor.
        revert();
    }
    // One more than the positive limit is allowed, so that -9223372036854775808 can be read.
    if (m > 1ull << 63) fail("Negative integer out of range.");
    // Negating while unsigned avoids signed overflow at 2^63: 5 becomes 2^64 - 5, which converts
    // to -5.
    return static_cast<long long>(0 - m);
}

double token_scanner::accept_double() {
    int signs = 0;
    for (; token_is_symbol("-"); ++signs)
        ++*this;
    try {
        if (!is_type(token::WORD)) fail("expected floating-point number");
        auto const text = current_->text;
        ++*this;
        double x = 0;
        try {
            x = decode_double(text.str());
        } catch (boost::bad_lexical_cast const&) {
            fail("expected floating-point number");
        }
        return signs % 2 ? -x : x;
    } catch (parse_error const&) {
        for (; signs > 0; --signs)
            step_back();
        throw;
    }
}

void token_scanner::accept_end() {
    if (available()) fail("Unexpected token at end of line");
}

token_scanner token_scanner::accept_range(bool block) {
    if (current_ == end_) return {current_, current_, false};
    if (!available()) return {current_, current_, true};
    auto const first = current_;
    int const column = current_->column;
    ++*this;
    // For columns 1, 5, 3, 1, 1 a line takes the first three tokens and a block all five. The
    // stack test has no line-start exemption, so a block taken at a begun line's first token ends
    // before the next token at that column.
    while (current_ != end_ && (current_->column > column || (block && current_->column == column)) &&
           (line_stack_.empty() || current_->column > line_stack_.back()))
        ++*this;
    return {first, current_, current_ != end_};
}

token_scanner token_scanner::accept_line() {
    return accept_range(false);
}

token_scanner token_scanner::accept_block() {
    return accept_range(true);
}

void token_scanner::begin_line() {
    if (available()) {
        line_stack_.push_back(current_->column);
        at_line_start_ = true;
    } else {
        // Nothing is left for this line, but an entry is pushed all the same so that end_line has
        // one to pop. Repeating the limit keeps the tokens after it out of reach.
        line_stack_.push_back(line_stack_.empty() ? 0 : line_stack_.back());
    }
}

void token_scanner::end_line() {
    // Tokens left on the line are not skipped. To reject them by this line's limit, accept_end has
    // to be called before the entry is popped.
    line_stack_.pop_back();
}

token_scanner& token_scanner::operator++() {
    ++current_;
    at_line_start_ = false;
    return *this;
}

void token_scanner::step_back() {
    --current_;
    // Restores what operator++ cleared: the line's first token has the stacked column and would
    // otherwise not be available again.
    at_line_start_ = !line_stack_.empty() && current_->column == line_stack_.back();
}

void token_scanner::revert() {
    step_back();
    throw;
}

void token_scanner::fail(std::string const& message) const {
    if (current_ != end_)
        BOOST_THROW_EXCEPTION(parse_error(current_->file, current_->line, current_->column, message));
    BOOST_THROW_EXCEPTION(parse_error(file_, line_, column_, message));
}

polynomial parse_polynomial(token_scanner&) {
    return {};
}

polynomial parse_simple_polynomial(token_scanner&) {
    return {};
}

linear_function parse_linear_function(token_scanner&) {
    return {};
}

} // namespace tavrenk
