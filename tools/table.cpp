/*
 * Splits text into table rows, words and settings; a file that cannot be opened, a row with too
 * few fields or a setting without '=' throws std::runtime_error.
 */
#include "tools/table.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

std::vector<table_row> read_table(std::string const& path, std::size_t columns) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<table_row> rows;
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skip, so that messages give the line's number in the file with
        // comments and blank lines included.
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        table_row row{line_number, {}};
        std::istringstream s(line);
        // Two tabs in a row give an empty field, but a tab at the very end of the line adds none.
        for (std::string field; std::getline(s, field, '\t');)
            row.fields.push_back(field);
        if (row.fields.size() < columns)
            throw std::runtime_error(path + ":" + std::to_string(line_number) + ": expected " +
                                     std::to_string(columns) + " fields");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> words(std::string const& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::map<std::string, std::string> parse_settings(std::string const& text, std::string const& where) {
    std::map<std::string, std::string> settings;
    std::istringstream s(text);
    for (std::string item; s >> item;) {
        auto const eq = item.find('=');
        if (eq == std::string::npos) throw std::runtime_error(where + ": bad setting " + item);
        // Splits at the first '=', so a=b=c stores b=c under a; a repeated key keeps its last
        // value.
        settings[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return settings;
}

} // namespace tools
