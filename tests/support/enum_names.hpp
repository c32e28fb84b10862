#pragma once
// The enumerators of a header's first enum, in order, read from its source: an enum cannot list its
// own names, and a test that compares them with a table's rows catches a name shifted off its row.

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// `header` is relative to the source tree, e.g. "game/items/item_kinds.hpp". Enumerators with an
// explicit value are listed too; `count` is left out.
inline std::vector<std::string> enum_names(std::string const& header) {
    std::ifstream in(std::string(std::getenv("TAVRENK_SOURCE_DIR")) + "/" + header);
    std::stringstream text;
    text << in.rdbuf();
    std::string const source = text.str();
    auto const open = source.find('{', source.find("enum "));
    auto const body = source.substr(open + 1, source.find('}', open) - open - 1);
    std::vector<std::string> names;
    std::regex const name(R"((?:^|[,{])\s*(?://[^\n]*\n\s*)*([a-z_][a-z_0-9]*))");
    for (std::sregex_iterator it(body.begin(), body.end(), name), end; it != end; ++it)
        if ((*it)[1] != "count") names.push_back((*it)[1]);
    return names;
}

// "FrostManKing" -> "frost_man_king", digits dropped: the spelling of a class name in an enum.
inline std::string snake_case(std::string const& camel) {
    std::string out;
    for (char c : camel) {
        if (c >= '0' && c <= '9') continue;
        if (c >= 'A' && c <= 'Z') {
            if (!out.empty()) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace test_support
