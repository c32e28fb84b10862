#include "core/lexer.hpp"
#include "support/fuzz_target.hpp"

#include <utf8.h>

// Lexes with and without "#" comments; only a numeric escape that is no code point may leave, and the
// tokens come in text order with positions from line 1, column 1 on.

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    return {
        {"document.json", "[\n  \"config\",\n  2,\n  {\n    \"a\": [1, -5, 0x10, 16k, null, true]\n  }\n]"},
        {"escapes.txt", "\"a\\tb\\u00e9\\x41\\X41\\ud83d\\ude00\" 'it\\'s' $(data/font) \\\n"},
        {"symbols.txt", "a<<=b a->b &&= 1e-5 1E-5 0x1F 3abc /* c */ # c\n\tx\r\ny"},
    };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const text = fuzz::bytes_of(data, size);
    for (bool const hash_comments : {false, true}) {
        try {
            auto const tokens = tavrenk::lex(text, tavrenk::qstring("fuzz"), {hash_comments});
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                auto const& t = tokens[i];
                fuzz::check(t.line >= 1 && t.column >= 1, "positions start at line 1, column 1");
                fuzz::check(i == 0 || t.line > tokens[i - 1].line ||
                                (t.line == tokens[i - 1].line && t.column > tokens[i - 1].column),
                            "tokens come in text order");
            }
        } catch (utf8::invalid_code_point const&) {
        }
    }
    return 0;
}
