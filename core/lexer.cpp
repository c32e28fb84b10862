/*
 * Splits text into tokens that carry their file, line and column. The lexer class walks the text
 * once: run skips blanks and comments, picks a handler by the next character, and the handler
 * consumes its characters and emits a token. Malformed input is logged and lexing goes on, but a
 * code point that cannot be encoded leaves as an exception. Of the entry points, only lex_document
 * turns that exception into a parse_error.
 */
#include "core/lexer.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "util/fs/path.hpp"
#include "util/text.hpp"

#include <utf8.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string_view>

namespace tavrenk {

namespace {

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The -1 for other characters also ends the digit loops at the end of the text, where peek gives
// '\0'.
int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool one_of(std::string_view set, char c) {
    return set.find(c) != std::string_view::npos;
}

constexpr std::string_view symbol_chars = "!%&()*+,-./:;<=>?[]^{|}~@";
// Characters that pair with themselves (&&, <<, ...) and characters that take a following "=".
constexpr std::string_view doubling_chars = "&*+-:<>?|";
constexpr std::string_view assigning_chars = "!%&*+-/:<=>^|";

// Only consume moves index_ and here_, which keeps the reported positions in step with the text.
class lexer {
public:
    lexer(std::string const& text, qstring const& file, lexer_options const& options)
        : text_(text), file_(file), options_(options) {}

    token_vector run() {
        for (;;) {
            skip_blanks();
            if (at_end()) break;
            char const c = peek();
            if (c == '\n')
                consume();
            else if (c == '"' || c == '\'')
                string(c);
            else if (c == '$')
                resource();
            else if (is_letter(c))
                word(false);
            else if (is_digit(c))
                word(true);
            else if (one_of(symbol_chars, c))
                symbol();
            else
                unrecognized(c);
        }
        return std::move(tokens_);
    }

private:
    struct position {
        int line = 1;
        int column = 1;
    };

    bool at_end() const { return index_ >= text_.size(); }
    // Past the end this gives '\0', which lets handlers look ahead without a bounds check.
    char peek(std::size_t ahead = 0) const {
        return index_ + ahead < text_.size() ? text_[index_ + ahead] : '\0';
    }

    // The text must not be at its end. The index moves first, so peek here sees the following
    // character: in "\r\n" only '\n' starts a new line, while a lone '\r' starts one itself.
    // Columns count bytes.
    void consume() {
        char const c = text_[index_++];
        if (c == '\n' || (c == '\r' && peek() != '\n')) {
            ++here_.line;
            here_.column = 1;
        } else if (c == '\t') {
            // Moves to the next stop at columns 1, 5, 9 and so on: from column 3 this adds 2 and
            // gives 5, from column 5 it adds 4 and gives 9.
            here_.column += 4 - (here_.column - 1) % 4;
        } else if (c != '\r') {
            ++here_.column;
        }
    }

    void report(log_level level, position at, std::string const& message) const {
        char const* const prefix = level == log_level::err
                                       ? "Lexer error in file \"%s\" at line %s, column %s"
                                       : "Lexer warning in file \"%s\" at line %s, column %s";
        log(level, "%s: %s", format(prefix, file_.str(), at.line, at.column), message);
    }

    void emit(position at, token::token_type type, std::string const& text) {
        tokens_.emplace_back(file_, at.line, at.column, type, qstring(text));
    }

    // Line breaks are left for run, except one right after a backslash, which is swallowed to
    // continue the line.
    void skip_blanks() {
        for (;;) {
            if (peek() == ' ') {
                consume();
            } else if (peek() == '/' && peek(1) == '*') {
                consume();
                consume();
                while (!at_end() && !(peek() == '*' && peek(1) == '/'))
                    consume();
                // The loop may have stopped at the end of the text, where consume would read past
                // it.
                if (!at_end()) {
                    consume();
                    consume();
                }
            } else if (peek() == '#' && options_.hash_comments) {
                while (!at_end() && peek() != '\n')
                    consume();
            } else if (peek() == '\\') {
                consume();
                if (peek() == '\n')
                    consume();
                else
                    report(log_level::err, here_, "'\\' at position other than end of line");
            } else {
                return;
            }
        }
    }

    // Up to max hex digits; no digit gives 0.
    std::uint32_t hex_digits(int max) {
        std::uint32_t value = 0;
        // Stops early at the first character that is not a hex digit: "4g" with max 2 gives 4 and
        // leaves the g. Eight digits just fill the 32 bits.
        for (int i = 0; i < max && hex_value(peek()) >= 0; ++i) {
            value = value << 4 | static_cast<std::uint32_t>(hex_value(peek()));
            consume();
        }
        return value;
    }

    // A high surrogate directly followed by a \u escape holding a low one is one code point, so that
    // text written with surrogate pairs reads back; a lone surrogate is still refused by the encoder.
    std::uint32_t with_low_surrogate(std::uint32_t high) {
        if (high < 0xD800 || high > 0xDBFF || peek() != '\\' || peek(1) != 'u') return high;
        // The second escape is only looked at, not consumed, until it proves to be a low
        // surrogate; otherwise it stays in place to be read as an escape of its own. The offset 2
        // skips its backslash and u.
        std::uint32_t low = 0;
        std::size_t n = 0;
        for (; n < 4 && hex_value(peek(2 + n)) >= 0; ++n)
            low = low << 4 | static_cast<std::uint32_t>(hex_value(peek(2 + n)));
        // Fewer than four digits give at most 0xFFF, so this range test refuses short escapes too.
        if (low < 0xDC00 || low > 0xDFFF) return high;
        for (std::size_t i = 0; i < 2 + n; ++i)
            consume();
        // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
    }

    // The escape after a backslash; false when the text ends first.
    bool escape(char quote, std::string& content) {
        if (at_end()) return false;
        char const e = peek();
        consume();
        switch (e) {
        // An escaped line break adds nothing, so the string continues on the next line.
        case '\n':
            break;
        case '/':
        case '\\':
            content += e;
            break;
        case 'b':
            content += '\b';
            break;
        case 'f':
            content += '\f';
            break;
        case 'n':
            content += '\n';
            break;
        case 'r':
            content += '\r';
            break;
        case 't':
            content += '\t';
            break;
        case 'x':
            // The value is a code point and is stored as UTF-8, so \xE9 adds two bytes, whereas
            // \XE9 below adds the single byte 0xE9. utf8::append throws for surrogates and for
            // values above 0x10FFFF.
            utf8::append(static_cast<utf8::uint32_t>(hex_digits(2)), std::back_inserter(content));
            break;
        case 'u':
            utf8::append(static_cast<utf8::uint32_t>(with_low_surrogate(hex_digits(4))),
                         std::back_inserter(content));
            break;
        case 'U':
            utf8::append(static_cast<utf8::uint32_t>(hex_digits(8)), std::back_inserter(content));
            break;
        case 'X':
            content += static_cast<char>(hex_digits(2));
            break;
        default:
            // An escaped quote loses its backslash only if it is the string's own quote; unknown
            // escapes keep theirs, so \q stays as two characters.
            if (e != quote) content += '\\';
            content += e;
        }
        return true;
    }

    // Only the quote that opened the string closes it. The token takes the position of that
    // opening quote, and a string cut off by the end of the text gives no token.
    void string(char quote) {
        auto const start = here_;
        consume();
        std::string content;
        for (;;) {
            if (at_end()) return unterminated();
            char const c = peek();
            if (c == quote) {
                consume();
                return emit(start, quote == '"' ? token::STRING : token::SINGLE_QUOTE_STRING, content);
            }
            // The break is still added to the content below; only the warning sets it apart.
            if (c == '\n') report(log_level::wrn, here_, "String with embedded line break");
            if (c == '\\') {
                consume();
                if (!escape(quote, content)) return unterminated();
                continue;
            }
            content += c;
            consume();
        }
    }

    void unterminated() { report(log_level::err, here_, "Unterminated string"); }

    void resource() {
        auto const start = here_;
        consume();
        if (at_end() || peek() != '(') {
            report(log_level::err, here_, "Malformed resource name");
            if (!at_end()) consume();
            return;
        }
        consume();
        std::string name;
        // The name runs to the first ')' with no escapes, so it cannot contain one, and "$()"
        // gives an empty name.
        while (!at_end() && peek() != ')') {
            name += peek();
            consume();
        }
        if (at_end())
            return report(log_level::err, here_, "Unexpected end of file while parsing resource name");
        consume();
        emit(start, token::RESOURCE, name);
    }

    // Numbers also take periods, and a sign right after a lower-case e.
    void word(bool number) {
        // run calls this on a letter or digit, so the word is never empty. "1.5e-3" is one token,
        // but "1E-3" splits into "1E", "-" and "3", as only a lower-case e admits a sign.
        auto const start = here_;
        std::string text;
        for (;;) {
            char const c = peek();
            bool const part = (is_letter(c) || is_digit(c) || (number && c == '.') ||
                               (number && (c == '+' || c == '-') && !text.empty() && text.back() == 'e'));
            if (!part) break;
            text += c;
            consume();
        }
        emit(start, token::WORD, text);
    }

    // Takes the longest symbol of up to three characters by doubling first and then adding "=":
    // "<<=" passes both steps, while "==" comes from the second step alone.
    void symbol() {
        auto const start = here_;
        std::string text(1, peek());
        consume();
        if (one_of(doubling_chars, text[0]) && peek() == text[0]) {
            text += peek();
            consume();
        }
        if (one_of(assigning_chars, text[0]) && peek() == '=') {
            text += peek();
            consume();
        }
        emit(start, token::SYMBOL, text);
    }

    void unrecognized(char c) {
        // The cast through unsigned char keeps bytes above 0x7F from printing as negative numbers.
        // A character of several bytes is reported once per byte.
        report(log_level::err, here_,
               format("Unrecognized character: %s (0x%02x)", std::string(1, c),
                      static_cast<int>(static_cast<unsigned char>(c))));
        consume();
    }

    // Held by reference, so the text must outlive the lexer; lex meets this by running a temporary
    // lexer within one expression.
    std::string const& text_;
    qstring const file_;
    lexer_options const options_;
    std::size_t index_ = 0;
    position here_;
    token_vector tokens_;
};

} // namespace

token_vector lex(std::string const& text, qstring const& file, lexer_options const& options) {
    return lexer(text, file, options).run();
}

token_vector lex(fs::path const& file, lexer_options const& options) {
    return lex(as_utf8(file.read()), qstring(file.str()), options);
}

token_vector lex_document(std::string const& text) {
    try {
        return lex(text, qstring("<string>"), lexer_options{true});
    } catch (utf8::invalid_code_point const&) {
        // The error names a file and a reason but no position, since the caught exception does not
        // carry one.
        parse_error e;
        e << file_name_info("<string>") << error_description_info("Invalid code point");
        BOOST_THROW_EXCEPTION(e);
    }
}

std::ostream& operator<<(std::ostream& out, token const& t) {
    // Indexed by token type, so the order must follow token_type; the range check below keeps
    // other values from reading outside the table.
    static char const* const names[] = {"SYMBOL", "WORD", "STRING", "<unkown>", "RESOURCE", "EOF"};
    bool const known = t.type >= token::SYMBOL && t.type <= token::END_OF_FILE;
    out << (known ? names[t.type] : "<unkown>");
    if (t.type == token::SYMBOL || t.type == token::WORD || t.type == token::STRING ||
        t.type == token::RESOURCE)
        out << " ('" << t.text << "')";
    return out << " [File: '" << t.file << "' Line: " << t.line << " Column: " << t.column << "]";
}

} // namespace tavrenk
