// The token scanner: numbers, signs, lines and blocks, and where failures point.
#include "core/token_scanner.hpp"

#include "serialization/tvss_support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using tavrenk::qstring;
using tavrenk::token;
using tavrenk::token_scanner;
using tvss_test::failure;
using tvss_test::failure_of;

// Lexes text under the file name "f". Callers keep the returned vector in a named variable while a
// scanner works on it, so the tests do not depend on whether the scanner copies its tokens.
tavrenk::token_vector tokens_of(std::string const& text) {
    return tavrenk::lex(text, qstring("f"), {});
}

// A failure as "message@line:column".
template <class Call> std::string where(Call&& call) {
    // Only a parse_error is turned into text here; another exception type passes through and fails
    // the test by itself.
    try {
        call();
    } catch (tavrenk::parse_error const& e) {
        // The error must carry the message, the line and the column: get_error_info returns null
        // for an absent tag, and the pointers are dereferenced directly. failure_of in
        // tvss_support.hpp is the variant that tolerates absent tags.
        return *boost::get_error_info<tavrenk::error_description_info>(e) + "@" +
               std::to_string(*boost::get_error_info<tavrenk::line_info>(e)) + ":" +
               std::to_string(*boost::get_error_info<tavrenk::column_info>(e));
    }
    // A call that does not fail yields this marker, so the comparison in the caller shows what
    // happened instead of passing silently.
    return "<no parse_error>";
}

TEST(token_scanner, unsigned_literals) {
    struct row {
        std::string text;
        unsigned long long value;
    };
    // The suffixes are binary multiples: 16k is 16 * 1024 = 16384 and 2M is 2 * 1048576 = 2097152.
    // They combine with a base prefix, so 0xFFk is 255 * 1024 = 261120. The two longest suffixed
    // rows are the largest that fit: 2^54 - 1 shifted by 10 bits and 2^44 - 1 shifted by 20.
    row const good[] = {
        {"42", 42},
        {"0x2A", 42},
        {"0o52", 42},
        {"0b101010", 42},
        {"16k", 16384},
        {"2M", 2097152},
        {"0xFFk", 261120},
        {"007", 7},
        {"0", 0},
        {"18446744073709551615", ULLONG_MAX},
        {"0xFFFFFFFFFFFFFFFF", ULLONG_MAX},
        {"0x3FFFFFFFFFFFFFk", 0x3FFFFFFFFFFFFFull << 10},
        {"17592186044415M", 17592186044415ull << 20},
        {"+ + 5", 5},
    };
    for (auto const& r : good) {
        auto const tokens = tokens_of(r.text);
        token_scanner s(tokens);
        EXPECT_EQ(s.accept_uint(), r.value) << r.text;
        // Being at the end proves that prefix, digits, suffix and leading plus signs were all
        // consumed.
        EXPECT_TRUE(s.at_end()) << r.text;
    }
    // Values beyond 64 bits are refused rather than wrapped.
    for (std::string const text : {"0x", "12abc", "1.5", "0b102", "1kk", "18446744073709551616",
                                   "0x10000000000000000", "0x40000000000000k", "17592186044416M"}) {
        auto const tokens = tokens_of(text);
        token_scanner s(tokens);
        // One message covers missing digits, a digit outside the base, a doubled suffix and
        // overflow. The suffixed overflow rows are one above the largest good ones: 2^54 * 2^10
        // and 2^44 * 2^20 both give 2^64.
        EXPECT_EQ(where([&] { s.accept_uint(); }), "Illegal numeric literal@1:1") << text;
        EXPECT_EQ(s->text.str(), tokens[0].text.str()) << "the failed literal stays current";
    }
    for (std::string const text : {"abc", "\"5\"", "-5", ""}) {
        auto const tokens = tokens_of(text);
        // The first 15 characters are exactly "expected number". Cutting there leaves out the
        // position, which is not what these rows test. A quoted "5" is not converted, and a minus
        // sign is refused even before a valid number.
        EXPECT_EQ(where([&] { token_scanner(tokens).accept_uint(); }).substr(0, 15), "expected number")
            << text;
    }
}

TEST(token_scanner, signed_integers) {
    struct row {
        std::string text;
        long long value;
    };
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so the range check has to depend on
    // the sign. A plus after a minus leaves the value negative.
    row const good[] = {{"-9223372036854775808", LLONG_MIN},
                        {"- 5", -5},
                        {"9223372036854775807", LLONG_MAX},
                        {"- + 7", -7},
                        {"-0", 0}};
    for (auto const& r : good) {
        auto const tokens = tokens_of(r.text);
        token_scanner s(tokens);
        // The predicate looks past the signs without consuming them; accept_int still sees the
        // whole number afterwards.
        EXPECT_TRUE(s.token_is_int()) << r.text;
        EXPECT_EQ(s.accept_int(), r.value) << r.text;
        EXPECT_TRUE(s.at_end());
    }
    // The literal has 19 digits and a blank follows, so column 21 is the x: the number is already
    // taken when its range is checked.
    auto const big = tokens_of("9223372036854775808 x");
    EXPECT_EQ(where([&] { token_scanner(big).accept_int(); }), "Positive integer out of range.@1:21");
    // Nothing follows this literal, so the failure falls back to the last token, the digits at
    // column 2.
    auto const low = tokens_of("-9223372036854775809");
    EXPECT_EQ(where([&] { token_scanner(low).accept_int(); }), "Negative integer out of range.@1:2");
    auto const double_minus = tokens_of("--5");
    EXPECT_EQ(where([&] { token_scanner(double_minus).accept_int(); }), "expected number@1:1");
}

TEST(token_scanner, a_sign_is_put_back_after_a_failure) {
    auto const tokens = tokens_of("- abc");
    token_scanner s(tokens);
    // The answer depends on what follows the sign, not on the sign itself.
    EXPECT_FALSE(s.token_is_int());
    // The failure points at the word in column 3 that should have been a number, yet the scanner
    // returns to the sign. A caller can then try another reading from the same place.
    EXPECT_EQ(where([&] { s.accept_int(); }), "expected number@1:3");
    EXPECT_EQ(s->text, qstring("-"));

    auto const plus = tokens_of("+ + + x");
    token_scanner p(plus);
    EXPECT_EQ(where([&] { p.accept_uint(); }), "expected number@1:7");
    // Three plus signs were passed before the x in column 7, and all of them are given back, not
    // just the last.
    EXPECT_EQ(p->column, 1);
}

// Signs are taken in a loop: a long run of them neither exhausts the stack nor loses its place.
TEST(token_scanner, long_runs_of_signs) {
    std::string minuses, pluses;
    // An even number of minus signs cancels out, so the one added before 1.5 below decides the
    // result. Each pass adds two columns, which puts the brace at 2 * 200000 + 1 = 400001.
    for (int i = 0; i < 200000; ++i) {
        minuses += "- ";
        pluses += "+ ";
    }
    auto const doubles = tokens_of(minuses + "- 1.5");
    EXPECT_EQ(token_scanner(doubles).accept_double(), -1.5);
    auto const bad = tokens_of(minuses + "{");
    token_scanner s(bad);
    EXPECT_EQ(where([&] { s.accept_double(); }), "expected floating-point number@1:400001");
    // The failure is reported far to the right, but the position returns to the very first sign.
    EXPECT_EQ(s->column, 1);
    auto const uints = tokens_of(pluses + "9");
    EXPECT_EQ(token_scanner(uints).accept_uint(), 9u);
}

TEST(token_scanner, doubles) {
    struct row {
        std::string text;
        double value;
    };
    // Integers are accepted as doubles, and two separate minus signs cancel. The comparison is
    // exact, without a tolerance.
    row const good[] = {{"1.5", 1.5},         {"2", 2.0},      {"1e-5", 1e-5},
                        {"6.02e23", 6.02e23}, {"- 2.5", -2.5}, {"- - 3", 3}};
    for (auto const& r : good) {
        auto const tokens = tokens_of(r.text);
        token_scanner s(tokens);
        EXPECT_TRUE(s.token_is_double()) << r.text;
        EXPECT_EQ(s.accept_double(), r.value) << r.text;
    }
    auto const nan = tokens_of("nan");
    // A NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(token_scanner(nan).accept_double()));

    // The word is taken before it is converted, so the failure points past it.
    auto const word = tokens_of("abc d");
    token_scanner s(word);
    EXPECT_FALSE(s.token_is_double());
    EXPECT_EQ(where([&] { s.accept_double(); }), "expected floating-point number@1:5");
    EXPECT_EQ(s->text, qstring("d"));
    // A symbol is not taken first as a word is, so this failure points at the brace itself.
    auto const symbol = tokens_of("{");
    EXPECT_EQ(where([&] { token_scanner(symbol).accept_double(); }), "expected floating-point number@1:1");
}

TEST(token_scanner, consumers_and_their_failures) {
    // The columns expected below count from this text: true is at 3, word at 8, "s" at 13, 'q' at
    // 17, $(r) at 21 and the bracket at 26. The calls must stay in this order, because a refused
    // accept leaves its token for the next call.
    auto const tokens = tokens_of("{ true word \"s\" 'q' $(r) ]");
    token_scanner s(tokens);
    EXPECT_TRUE(s.token_is_symbol("{"));
    EXPECT_FALSE(s.token_is_keyword("{"));
    s.accept_symbol("{");
    // The symbol test also matches a word, while the keyword test above refuses a brace.
    EXPECT_TRUE(s.token_is_symbol("true"));
    EXPECT_EQ(where([&] { s.accept_symbol("["); }), "expected symbol '['@1:3");
    EXPECT_EQ(where([&] { s.accept_keyword("false"); }), "expected keyword 'false'@1:3");
    s.accept_keyword("true");
    EXPECT_EQ(where([&] { s.accept_string(); }), "expected string@1:8");
    EXPECT_EQ(s.accept_name(), qstring("word"));
    EXPECT_EQ(where([&] { s.accept_name(); }), "expected word@1:13");
    EXPECT_EQ(s.accept_string(), qstring("s"));
    EXPECT_EQ(where([&] { s.accept_resource_name(); }), "expected resource@1:17");
    EXPECT_EQ(s.accept_single_quote_string(), qstring("q"));
    EXPECT_EQ(where([&] { s.accept_single_quote_string(); }), "expected single quote string@1:21");
    EXPECT_EQ(s.accept_resource_name(), qstring("r"));
    // accept_end takes nothing when it fails; the bracket is still there for accept_token, which
    // does not ask for a kind.
    EXPECT_EQ(where([&] { s.accept_end(); }), "Unexpected token at end of line@1:26");
    EXPECT_EQ(s.accept_token().text, qstring("]"));
    s.accept_end();
    EXPECT_TRUE(!s);
    // At the end, failures point at the last token.
    EXPECT_EQ(where([&] { s.accept_token(); }), "At end of line@1:26");
    // Dereferencing at the end throws a parse_error instead of reading beyond the tokens.
    EXPECT_EQ(where([&] { *s; }), "Access past end of line@1:26");
}

TEST(token_scanner, empty_vector) {
    tavrenk::token_vector const none;
    token_scanner s(none);
    EXPECT_TRUE(s.at_end());
    // With no last token to point at, line and column are both 0.
    EXPECT_EQ(where([&] { s.accept_token(); }), "At end of line@0:0");
}

TEST(token_scanner, lines_and_blocks) {
    // The indented d continues the line begun by c, so the four text lines form three scanner
    // lines: a b, c d and e.
    auto const tokens = tokens_of("a b\nc\n  d\ne");
    token_scanner s(tokens);
    // accept_line returns a separate scanner for the line and moves s past it, so reading from
    // first does not affect s.
    auto first = s.accept_line();
    EXPECT_EQ(first.accept_name(), qstring("a"));
    EXPECT_EQ(first.accept_name(), qstring("b"));
    EXPECT_TRUE(first.at_end());
    // Past the end of a sub-range, failures point at the token that follows it.
    EXPECT_EQ(where([&] { first.accept_token(); }), "At end of line@2:1");
    auto second = s.accept_line();
    EXPECT_EQ(second.accept_name(), qstring("c"));
    EXPECT_EQ(second.accept_name(), qstring("d"));
    EXPECT_TRUE(second.at_end());
    auto third = s.accept_line();
    EXPECT_EQ(third.accept_name(), qstring("e"));
    // No token follows the last line, so this failure points at e itself.
    EXPECT_EQ(where([&] { third.accept_token(); }), "At end of line@4:1");
    EXPECT_TRUE(s.at_end());
    // Asking for a line at the end gives an empty scanner rather than a failure.
    EXPECT_TRUE(s.accept_line().at_end());

    // A fresh scanner starts again at a; its block spans line starts that accept_line would have
    // stopped at.
    token_scanner b(tokens);
    auto block = b.accept_block();
    for (char const* name : {"a", "b", "c", "d", "e"})
        EXPECT_EQ(block.accept_name(), qstring(name));
}

TEST(token_scanner, open_lines_limit_what_is_offered) {
    auto const tokens = tokens_of("a\n    b\nc");
    token_scanner s(tokens);
    // Unlike accept_line, begin_line narrows s itself: until the matching end_line, s reports its
    // end before c.
    s.begin_line();
    EXPECT_EQ(s.accept_name(), qstring("a"));
    EXPECT_FALSE(s.at_end());
    EXPECT_EQ(where([&] { s.accept_end(); }), "Unexpected token at end of line@2:5");
    // A line opened where none is offered offers nothing either.
    s.accept_name();
    EXPECT_TRUE(s.at_end());
    s.begin_line();
    EXPECT_TRUE(s.at_end());
    EXPECT_TRUE(s.accept_line().at_end());
    // This closes the inner, empty line. The outer one is still open, so accept_end succeeds
    // although c remains; the second end_line makes c visible.
    s.end_line();
    s.accept_end();
    s.end_line();
    EXPECT_EQ(s.accept_name(), qstring("c"));
}

TEST(token_scanner, revert_steps_back_to_the_line_start) {
    auto const tokens = tokens_of("a b");
    token_scanner s(tokens);
    s.begin_line();
    ++s;
    // revert is called while the failure is being handled. The outer try absorbs a parse_error
    // leaving the handler, so the position is checked whether revert returns or throws.
    try {
        try {
            s.fail("x");
        } catch (tavrenk::parse_error const&) {
            s.revert();
        }
    } catch (tavrenk::parse_error const&) {
    }
    EXPECT_EQ(s->text, qstring("a"));
    // The scanner remains usable after the step back and can walk the same tokens again.
    ++s;
    EXPECT_EQ(s->text, qstring("b"));
}

TEST(token_scanner, polynomial_parsers_are_stubs) {
    auto const tokens = tokens_of("x + 1");
    token_scanner s(tokens);
    EXPECT_TRUE(tavrenk::parse_polynomial(s).empty());
    EXPECT_TRUE(tavrenk::parse_simple_polynomial(s).empty());
    auto const f = tavrenk::parse_linear_function(s);
    EXPECT_EQ(f.slope, boost::rational<int>(0, 1));
    EXPECT_EQ(f.offset, boost::rational<int>(0, 1));
    // The results are empty or zero whatever the input says, and x is still current: none of the
    // three calls consumed a token.
    EXPECT_EQ(s->text, qstring("x"));
}

} // namespace
