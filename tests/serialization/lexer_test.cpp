// The lexer: tokens with their positions, and the log lines of what it refuses.
#include "core/lexer.hpp"

#include "core/exception.hpp"

#include "support/log_recorder.hpp"
#include "support/tools.hpp"
#include "util/fs/path.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using tavrenk::token;

// Each token as a type letter (Y symbol, W word, S string, Q single-quoted string, R resource), its text,
// its line and its column.
std::vector<std::string> brief(tavrenk::token_vector const& tokens) {
    // The token type is used as an index into the letters, so their order must follow the
    // numbering of the enumeration. The word a at the start of the input becomes "W a 1:1".
    std::vector<std::string> out;
    for (auto const& t : tokens)
        out.push_back(std::string(1, "YWSQRE"[t.type]) + " " + t.text.str() + " " + std::to_string(t.line) +
                      ":" + std::to_string(t.column));
    return out;
}

// One input with the tokens and log lines it must give. The comment switch comes last and has a
// default, so rows that don't need it leave it out.
struct row {
    std::string text;
    std::vector<std::string> tokens;
    std::vector<std::string> log;
    bool hash_comments = false;
};

// The file name is fixed as "t" and must stay the name the test gives to lex().
std::string error_at(int line, int column, std::string const& message) {
    return "err Lexer error in file \"t\" at line " + std::to_string(line) + ", column " +
           std::to_string(column) + ": " + message;
}

// Refused input is logged and lexing goes on behind it: the last row logs three errors, one for
// each byte. An unterminated string or resource name yields an error but no token.
TEST(lexer, tokens_positions_and_log) {
    // A tab moves to the next multiple of four columns plus one, so x and b both land in column 5.
    // "\r\n" counts as one line break, and so does a lone "\r". Columns count the characters of
    // the source, not of the decoded text. An unknown escape keeps its backslash. \xE9 gives the
    // character in UTF-8, \XE9 the bare byte. Symbols take the longest known form, so <<= is one
    // token, but -> is two. After a lower-case e a minus sign belongs to the word; after E it does
    // not.
    std::vector<row> const rows = {
        {"", {}, {}},
        {"  \n /* c */ \n\n", {}, {}},
        {"a  b", {"W a 1:1", "W b 1:4"}, {}},
        {"\tx", {"W x 1:5"}, {error_at(1, 1, "Unrecognized character: \t (0x09)")}},
        {"a\tb", {"W a 1:1", "W b 1:5"}, {error_at(1, 2, "Unrecognized character: \t (0x09)")}},
        {"a\r\nb", {"W a 1:1", "W b 2:1"}, {error_at(1, 2, "Unrecognized character: \r (0x0d)")}},
        {"a\rb", {"W a 1:1", "W b 2:1"}, {error_at(1, 2, "Unrecognized character: \r (0x0d)")}},
        {"/* a */b", {"W b 1:8"}, {}},
        {"/*/ x */y", {"W y 1:9"}, {}},
        {"/**/z", {"W z 1:5"}, {}},
        {"a /* unclosed\n b", {"W a 1:1"}, {}},
        {"# c\nx", {"W x 2:1"}, {}, true},
        {"# c\nx", {"W c 1:3", "W x 2:1"}, {error_at(1, 1, "Unrecognized character: # (0x23)")}},
        {"x # c", {"W x 1:1"}, {}, true},
        {"\"a\\tb\"", {"S a\tb 1:1"}, {}},
        {"'it\\'s'", {"Q it's 1:1"}, {}},
        {"\"\\q\" \"\\'\" '\\\"'", {"S \\q 1:1", "S \\' 1:6", "Q \\\" 1:11"}, {}},
        {"\"\\/\\\\\\b\\f\\n\\r\"", {"S /\\\b\f\n\r 1:1"}, {}},
        {"\"\\u00e9\\xE9\\XE9\"", {"S \xC3\xA9\xC3\xA9\xE9 1:1"}, {}},
        {"\"\\x41\\X41\\U0001F600\"", {"S AA\xF0\x9F\x98\x80 1:1"}, {}},
        {"\"\\ud83d\\ude00\\u263a\"", {"S \xF0\x9F\x98\x80\xE2\x98\xBA 1:1"}, {}},
        {"\"\\u\"", {std::string("S ") + '\0' + " 1:1"}, {}},
        {"\"a\\\nb\"", {"S ab 1:1"}, {}},
        {"\"abc", {}, {error_at(1, 5, "Unterminated string")}},
        {"\"abc\\", {}, {error_at(1, 6, "Unterminated string")}},
        {"\"a\nb\" c",
         {"S a\nb 1:1", "W c 2:4"},
         {"wrn Lexer warning in file \"t\" at line 1, column 3: String with embedded line break"}},
        {"$(data/font) $(a\nb)", {"R data/font 1:1", "R a\nb 1:14"}, {}},
        {"$x y", {"W y 1:4"}, {error_at(1, 2, "Malformed resource name")}},
        {"$", {}, {error_at(1, 2, "Malformed resource name")}},
        {"$(abc", {}, {error_at(1, 6, "Unexpected end of file while parsing resource name")}},
        {"a<<=b", {"W a 1:1", "Y <<= 1:2", "W b 1:5"}, {}},
        {"a->b", {"W a 1:1", "Y - 1:2", "Y > 1:3", "W b 1:4"}, {}},
        {"&&=!=?=||", {"Y &&= 1:1", "Y != 1:4", "Y ? 1:6", "Y = 1:7", "Y || 1:8"}, {}},
        {"::(=>){@}",
         {"Y :: 1:1", "Y ( 1:3", "Y = 1:4", "Y > 1:5", "Y ) 1:6", "Y { 1:7", "Y @ 1:8", "Y } 1:9"},
         {}},
        {"1E-5 1e-5", {"W 1E 1:1", "Y - 1:3", "W 5 1:4", "W 1e-5 1:6"}, {}},
        {"0x1F 1.5.2 3abc 3-4 _a1",
         {"W 0x1F 1:1", "W 1.5.2 1:6", "W 3abc 1:12", "W 3 1:17", "Y - 1:18", "W 4 1:19", "W _a1 1:21"},
         {}},
        {"a \\ b", {"W a 1:1", "W b 1:5"}, {error_at(1, 4, "'\\' at position other than end of line")}},
        {"a\\\nb", {"W a 1:1", "W b 2:1"}, {}},
        {"`\x7F\x80",
         {},
         {error_at(1, 1, "Unrecognized character: ` (0x60)"),
          error_at(1, 2, "Unrecognized character: \x7F (0x7f)"),
          error_at(1, 3, "Unrecognized character: \x80 (0x80)")}},
    };
    tavrenk::qstring const file("t");
    for (auto const& r : rows) {
        // A new recorder for each row, made before lexing, so that the log holds that row's
        // messages alone.
        test_support::log_recorder log;
        auto const tokens = tavrenk::lex(r.text, file, tavrenk::lexer_options{r.hash_comments});
        EXPECT_EQ(brief(tokens), r.tokens) << r.text;
        EXPECT_EQ(log.messages, r.log) << r.text;
        for (auto const& t : tokens)
            EXPECT_EQ(t.file, file);
    }
}

TEST(lexer, escapes_that_are_no_code_point_throw) {
    // Unlike the errors above, these end lexing with an exception. In order: a high surrogate
    // alone, a low one alone, a high one followed by plain text, a high one followed by an escape
    // that isn't a low one, and a number above 10FFFF, the last code point.
    for (std::string const text :
         {"\"\\ud800\"", "\"\\udc00\"", "\"\\ud83d x\"", "\"\\ud83d\\u0041\"", "\"\\U00110000\""})
        EXPECT_THROW(tavrenk::lex(text, tavrenk::qstring("t"), {}), utf8::invalid_code_point) << text;
}

TEST(lexer, prints_tokens) {
    tavrenk::qstring const x("x"), text("abc");
    struct print_row {
        token::token_type type;
        std::string printed;
    };
    // An end-of-file token prints its position without its text, although one is given. The number
    // 9 is cast to show that a type outside the names listed here still prints its position.
    print_row const rows[] = {
        {token::SYMBOL, "SYMBOL ('abc') [File: 'x' Line: 2 Column: 3]"},
        {token::WORD, "WORD ('abc') [File: 'x' Line: 2 Column: 3]"},
        {token::STRING, "STRING ('abc') [File: 'x' Line: 2 Column: 3]"},
        {token::SINGLE_QUOTE_STRING, "<unkown> [File: 'x' Line: 2 Column: 3]"},
        {token::RESOURCE, "RESOURCE ('abc') [File: 'x' Line: 2 Column: 3]"},
        {token::END_OF_FILE, "EOF [File: 'x' Line: 2 Column: 3]"},
        {static_cast<token::token_type>(9), "<unkown> [File: 'x' Line: 2 Column: 3]"},
    };
    for (auto const& r : rows) {
        std::ostringstream out;
        out << token(x, 2, 3, r.type, text);
        EXPECT_EQ(out.str(), r.printed);
    }
}

TEST(lexer, reads_a_file_through_the_search_path) {
    test_support::temp_dir dir;
    // The lexer is given the file under the PWD/ prefix, so the temporary directory has to be
    // expressed relative to the current directory.
    auto const name =
        boost::filesystem::relative(dir.path, boost::filesystem::current_path()).string() + "/f.txt";
    // A byte-order mark is dropped before lexing.
    dir.write("f.txt", "\xEF\xBB\xBFword 'q'");
    tavrenk::fs::path const file("PWD/" + name);
    auto const tokens = tavrenk::lex(file, {});
    // Stops the test if the number is wrong, as the lines below index both tokens.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, tavrenk::qstring("word"));
    EXPECT_EQ(tokens[1].type, token::SINGLE_QUOTE_STRING);
    // Tokens carry the path as it was passed in, prefix included, not the place where the file was
    // found.
    EXPECT_EQ(tokens[0].file, tavrenk::qstring(file.str()));
    // A file that can't be found is an exception, not a log line with an empty result.
    EXPECT_THROW(tavrenk::lex(tavrenk::fs::path("PWD/" + name + ".missing"), {}), tavrenk::file_not_found);
}

} // namespace
