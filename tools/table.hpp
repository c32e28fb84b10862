// The tab-separated tables of content/: '#' starts a comment line, blank lines are skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools {

struct table_row {
    int line = 0; // in the file, for messages
    std::vector<std::string> fields;
};

// Every row must have at least `columns` fields.
std::vector<table_row> read_table(std::string const& path, std::size_t columns);

// The blank-separated words of a text.
std::vector<std::string> words(std::string const& text);

// Blank-separated key=value settings; `where` names the row in messages.
std::map<std::string, std::string> parse_settings(std::string const& text, std::string const& where);

} // namespace tools
