#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace boost::filesystem {
class path;
}

namespace tavrenk {

namespace fs {
class path;
template <class S> class generic_stream;
template <class G, unsigned char M> class file_stream;
} // namespace fs

enum class log_level : int { dbg = 0, nfo = 1, wrn = 2, err = 3, crt = 4, nul = 5 };

namespace detail {

// An argument reduced to "how to print it", so that the formatter itself stays in the .cpp and
// the hundreds of files that log do not each compile it.
struct format_arg {
    void (*put)(std::ostream& out, void const* value);
    void const* value;
};

template <class T> void put_format_arg(std::ostream& out, void const* value) {
    out << *static_cast<T const*>(value);
}

std::string format_args(std::string const& format_string, format_arg const* args, std::size_t count);

} // namespace detail

// Formats with Boost.Format, raising its errors for bad strings or argument counts.
template <class... Args> std::string format(std::string const& format_string, Args const&... args) {
    detail::format_arg const erased[sizeof...(Args) + 1] = {{&detail::put_format_arg<Args>, &args}...,
                                                            {nullptr, nullptr}};
    return detail::format_args(format_string, erased, sizeof...(Args));
}

void log(log_level level, std::string const& message);

template <class... Args> void log(log_level level, std::string const& format_string, Args const&... args) {
    if (level == log_level::nul) return;
    log(level, tavrenk::format(format_string, args...));
}

// A sink for finished log lines. Concrete sinks call set_ready(false) in their own destructor.
class logger {
public:
    logger() = default;
    logger(logger const&) = delete;
    logger& operator=(logger const&) = delete;
    virtual void log(log_level level, std::string const& line) = 0;
    virtual ~logger() = default;

    void set_ready(bool ready);

private:
    bool ready_ = false;
};

// A file that receives every line whose level reaches its threshold.
class log_file : public logger {
public:
    log_file(fs::path const& file, log_level threshold);
    log_file(boost::filesystem::path const& file, log_level threshold);
    log_file(std::string const& file, log_level threshold);
    log_file(char const* file, log_level threshold);
    ~log_file() override;

    void log(log_level level, std::string const& line) override;

private:
    std::unique_ptr<fs::file_stream<fs::generic_stream<std::ostream>, 2>> stream_;
    log_level threshold_;
};

// Indents the lines of its level and of every lower level while it lives.
class log_indenter {
public:
    explicit log_indenter(log_level level);
    ~log_indenter();
    log_indenter(log_indenter const&) = delete;
    log_indenter& operator=(log_indenter const&) = delete;

private:
    log_level level_;
};

// Always formats, so that "%%" means one percent sign whether or not arguments follow.
template <log_level Level> struct level_logger {
    template <class... Args> level_logger const& operator()(char const* format, Args const&... args) const {
        if constexpr (Level != log_level::nul) tavrenk::log(Level, tavrenk::format(format, args...));
        return *this;
    }
};

inline constexpr level_logger<log_level::dbg> log_debug{};
inline constexpr level_logger<log_level::nfo> log_info{};
inline constexpr level_logger<log_level::wrn> log_warning{};
inline constexpr level_logger<log_level::err> log_error{};
inline constexpr level_logger<log_level::crt> log_critical{};
inline constexpr level_logger<log_level::nul> log_null{};

} // namespace tavrenk
