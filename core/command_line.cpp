/*
 * Keeps the process arguments and sorts them into options and positional texts for lookup.
 * init_command_line must run before the first lookup, because parsed_command_line reads the
 * arguments only while it is constructed.
 */
#include "core/command_line.hpp"

#include "core/static_default_value.hpp"

namespace tavrenk {
namespace {

int stored_argc = 0;
char** stored_argv = nullptr;

parsed_command_line const& parsed() {
    return static_default_value<parsed_command_line>();
}

} // namespace

void init_command_line(int argc, char** argv) {
    stored_argc = argc;
    stored_argv = argv;
}

boost::container::vector<std::string> const& get_command_line_args() {
    static boost::container::vector<std::string> args;
    // An empty list is tried again on the next call. Until the copy is made, argv must stay valid;
    // afterwards newly stored arguments have no effect.
    if (args.empty() && stored_argc > 0) args.assign(stored_argv, stored_argv + stored_argc);
    return args;
}

parsed_command_line::parsed_command_line() : options(11) {
    auto const& args = get_command_line_args();
    bool options_ended = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto const& arg = args[i];
        if (!options_ended && arg.size() >= 2 && arg[0] == '-' && arg[1] == '-') {
            auto const eq = arg.find('=');
            // For "--date=x" the "=" is at 6, so four characters from position 2 give "date".
            qstring const name(arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2));
            boost::optional<qstring> value;
            if (eq != std::string::npos) value = qstring(arg.substr(eq + 1));
            options[name].push_back(value);
            // Here "--name" and "--name=" look alike; only options tells a missing value from an
            // empty one.
            split.emplace_back(name, value ? *value : static_default_value<qstring>());
        } else if (!options_ended && arg == "-") {
            // The lone dash is not recorded, and later arguments are positional even with leading
            // dashes.
            options_ended = true;
        } else {
            qstring const text(arg);
            split.emplace_back(static_default_value<qstring>(), text);
            positional.push_back(text);
        }
    }
}

boost::container::vector<qstring> const& get_positional_command_line_args() {
    return parsed().positional;
}

command_line_values const& get_command_line_option_values(qstring name) {
    auto const& options = parsed().options;
    auto const it = options.find(name);
    return it == options.end() ? static_default_value<command_line_values>() : it->second;
}

boost::container::vector<std::pair<qstring, qstring>> const& get_split_command_line_args() {
    return parsed().split;
}

} // namespace tavrenk
