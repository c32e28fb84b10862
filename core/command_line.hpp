#pragma once

#include "core/qstring.hpp"

#include <boost/container/vector.hpp>
#include <boost/optional.hpp>
#include <boost/unordered_map.hpp>

#include <string>
#include <utility>

namespace tavrenk {

using command_line_values = boost::container::vector<boost::optional<qstring>>;

// The arguments after the program path, split into --name[=value] options and positional arguments.
class parsed_command_line {
public:
    parsed_command_line();

    // One entry per occurrence, in argument order; none for an occurrence without "=".
    boost::unordered_map<qstring, command_line_values> options;
    boost::container::vector<qstring> positional;
    // (name, value) for an option, (empty, argument) for a positional argument.
    boost::container::vector<std::pair<qstring, qstring>> split;
};

// Stores the process's arguments; nothing is copied until get_command_line_args first finds them.
void init_command_line(int argc, char** argv);

// Every argument, the program path first; empty until arguments are stored.
boost::container::vector<std::string> const& get_command_line_args();

boost::container::vector<qstring> const& get_positional_command_line_args();
command_line_values const& get_command_line_option_values(qstring name);
boost::container::vector<std::pair<qstring, qstring>> const& get_split_command_line_args();

} // namespace tavrenk
