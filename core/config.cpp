#include "core/config.hpp"

#include "core/command_line.hpp"
#include "core/log.hpp"
#include "util/fs/data_path.hpp"
#include "util/fs/stream.hpp"

namespace tavrenk {

// The head of the list needs no constructor, so variables can link themselves at any point of static
// initialisation.
class config_list {
public:
    static constinit inline config_var_base* head = nullptr;

    static void link(config_var_base* v) {
        v->next = head;
        head = v;
    }
    static void unlink(config_var_base* v) {
        for (auto** p = &head; *p; p = &(*p)->next)
            if (*p == v) {
                *p = v->next;
                return;
            }
    }
    static config_var_base* next(config_var_base const* v) { return v->next; }
};

namespace {

using name_map = std::map<std::string, config_var_base*>;

// False only when the text holds no "=".
bool parse_config_line(std::string const& text, name_map const& names, bool from_command_line) {
    auto const equals = text.find('=');
    if (equals == std::string::npos) return false;
    auto const name = text.substr(0, equals);
    auto const value = text.substr(equals + 1);
    auto const it = names.find(name);
    if (it == names.end()) {
        log_warning("Unrecognized config variable: '%s'", name);
        return true;
    }
    try {
        if (from_command_line)
            it->second->set(value);
        else
            it->second->load(value);
    } catch (boost::bad_lexical_cast const&) {
        // One unreadable value must not keep the rest, or the game, from starting.
        log_warning("Invalid value for config variable '%s': '%s'", name, value);
    }
    return true;
}

void apply_configuration(std::istream& text, name_map const& names) {
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!parse_config_line(line, names, false)) log_warning("Illegal line in config file: '%s'", line);
    }
}

fs::path config_path() {
    return get_user_path() / "config";
}

} // namespace

config_var_base::config_var_base(char const* name) : name(name) {
    config_list::link(this);
}

config_var_base::~config_var_base() {
    config_list::unlink(this);
}

std::map<std::string, config_var_base*> get_configuration() {
    name_map names;
    // Newest first, so that of two variables of one name the first made stays.
    for (auto* v = config_list::head; v; v = config_list::next(v))
        names[v->get_name()] = v;
    return names;
}

void apply_configuration(std::istream& text) {
    apply_configuration(text, get_configuration());
}

void load_configuration() {
    auto const names = get_configuration();
    bool opened = false;
    {
        // The first start has no file yet: one line says so, not the report of a failed open.
        bool const present = config_path().exists();
        if (!present) log_warning("No file 'config' yet.");
        fs::input_file_stream in(present ? config_path() : fs::path(), 0);
        opened = in.rdbuf() != nullptr;
        log_info("Parsing config file...");
        apply_configuration(in, names);
    }
    if (!opened) save_configuration();
    for (auto const& arg : get_command_line_args())
        parse_config_line(arg, names, true);
}

void save_configuration() {
    log_debug("Saving configuration...");
    fs::output_file_stream out(config_path(), 0);
    if (!out.rdbuf()) return;
    log_debug("Really saving configuration...");
    for (auto const& [name, v] : get_configuration())
        out << format("%s=%s\n", name, v->to_string());
}

void flush_configuration() {}

} // namespace tavrenk
