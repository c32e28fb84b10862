#pragma once

#include "core/qstring.hpp"

#include <boost/container/vector.hpp>

#include <iosfwd>
#include <string>

namespace tavrenk {

namespace fs {
class path;
}

struct token {
    // END_OF_FILE stands for the end of input; the lexer itself never makes one. (The C library takes the
    // shorter name as a macro.)
    enum token_type : int {
        SYMBOL = 0,
        WORD = 1,
        STRING = 2,
        SINGLE_QUOTE_STRING = 3,
        RESOURCE = 4,
        END_OF_FILE = 5
    };

    token(qstring const& file, int line, int column, token_type type, qstring const& text)
        : type(type), text(text), file(file), line(line), column(column) {}

    token_type type;
    // A symbol or word as written, a string's content with its escapes resolved, a resource's inside.
    qstring text;
    qstring file;
    int line;
    int column;
};

struct lexer_options {
    // "#" starts a comment that runs to the end of its line.
    bool hash_comments = false;
};

using token_vector = boost::container::vector<token>;

// The tokens of a text. Problems are logged with their position and lexing goes on; only a numeric escape
// that is no code point throws (utf8::invalid_code_point).
token_vector lex(std::string const& text, qstring const& file, lexer_options const& options);
// The tokens of a file read through the search path, under the path's text as file name.
token_vector lex(fs::path const& file, lexer_options const& options);
// The tokens of a text document held in memory, as the text decoders read one: under the file name
// "<string>" with "#" comments. A numeric escape that is no code point throws tavrenk::parse_error
// "Invalid code point".
token_vector lex_document(std::string const& text);

std::ostream& operator<<(std::ostream& out, token const& t);

} // namespace tavrenk
