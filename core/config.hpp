#pragma once

#include <boost/lexical_cast.hpp>

#include <iosfwd>
#include <map>
#include <string>

namespace tavrenk {

// A setting kept in the user folder's "config" file. Instances are globals: the constructor links
// them into the configuration list, the destructor unlinks them.
class config_var_base {
public:
    // The name is not copied; it must outlive the variable.
    explicit config_var_base(char const* name);
    virtual ~config_var_base();
    config_var_base(config_var_base const&) = delete;
    config_var_base& operator=(config_var_base const&) = delete;

    // The saved value as text.
    virtual std::string to_string() const = 0;
    // Sets the saved and the current value; throws boost::bad_lexical_cast for an unreadable text.
    virtual void load(std::string const& value) = 0;
    // Sets the current value only.
    virtual void set(std::string const& value) = 0;

    char const* get_name() const { return name; }

private:
    friend class config_list;

    char const* name;
    config_var_base* next = nullptr;
};

template <class T> struct default_config_parser {
    T operator()(std::string const& text) const { return boost::lexical_cast<T>(text); }
};

template <class T, class P = default_config_parser<T>> class config_var : public config_var_base {
public:
    config_var(char const* name, T const& value)
        : config_var_base(name), initial(value), saved(value), current(value) {}

    std::string to_string() const override { return boost::lexical_cast<std::string>(saved); }
    void load(std::string const& value) override { saved = current = P()(value); }
    void set(std::string const& value) override { current = P()(value); }

    T initial;
    // Written to and read from the file.
    T saved;
    // In effect for this run; name=value arguments of the command line set it.
    T current;
};

// Every variable by name, in byte order.
std::map<std::string, config_var_base*> get_configuration();
// Applies the lines of a configuration file's text to the saved and current values, as loading does.
void apply_configuration(std::istream& text);
// Reads the file (writing it first when it is missing), then applies the command line's name=value
// arguments to the current values. Lines and arguments that cannot be used are logged and skipped.
void load_configuration();
// Writes the saved values, one "name=value" line each, in byte order of the names.
void save_configuration();
void flush_configuration();

} // namespace tavrenk
