/*
 * Builds the search path through which the program finds its data, and works out where per-user
 * files go. init fills one process-wide path from the project's folders, its listed dependencies
 * and its resource file; the register functions add alternatives, and read, write and exists go
 * through the result. Native paths join in as virtual paths under "ROOT". get_user_path keeps its
 * first answer, so init_user_dir has to run before it to have an effect there.
 */
#include "util/fs/data_path.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "core/project_config.hpp"
#include "util/text.hpp"

#include <boost/filesystem/operations.hpp>

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <map>

namespace bfs = boost::filesystem;

namespace tavrenk {
namespace {

std::string& startup_mark() {
    static std::string mark;
    return mark;
}

bfs::path const& startup_dir() {
    // Fixed at the first call; a later change of the working folder does not move relative native
    // paths or the fallback user folder.
    static bfs::path const dir = bfs::initial_path();
    return dir;
}

struct user_dir_state {
    bfs::path dir;
    bool set = false;
};

user_dir_state& user_dir() {
    static user_dir_state state;
    return state;
}

fs::path project_folders(std::string const& name) {
    return fs::path(format("BASE/data/%s|BASE/intermediate/data/%s", name, name));
}

} // namespace

namespace fs {

void init(std::string const& program) {
    if (!startup_mark().empty()) return;
    startup_mark() = program;
    // Assigns the whole path, so directories and archives registered before this point are
    // dropped.
    ensure_data_path() = project_path(project_config::project_id_string);
}

path project_path(std::string const& name) {
    log_info("Initializing project path: %s", name);
    auto p = project_folders(name);
    std::string dependencies;
    try {
        dependencies = read_text_from(p, "dependencies.txt");
    } catch (file_not_found const&) {
        log_warning("No dependencies.txt.");
    }
    size_t start = 0;
    // One project per line, blank lines skipped: for "a\nb" the first round takes "a" and moves
    // start to 2, the second finds no newline, takes "b" up to 3 and ends. The dependencies of a
    // dependency are not read.
    while (start < dependencies.size()) {
        auto end = dependencies.find('\n', start);
        if (end == std::string::npos) end = dependencies.size();
        if (end > start) {
            auto const line = dependencies.substr(start, end - start);
            log_info("Adding to project path: %s", line);
            p |= project_folders(line);
        }
        start = end + 1;
    }
    p |= path(format("BASE/res/%s.quintash", name));
    return p;
}

path& ensure_data_path() {
    static path data_path;
    return data_path;
}

path get_data_path() {
    return ensure_data_path();
}

void register_dir(std::string const& dir) {
    log_info("Registering directory: %s", dir);
    ensure_data_path() |= path_from_native(dir);
}

bool register_archive(std::string const& file) {
    log_info("Registering resource file: %s", file);
    auto p = path_from_native(file);
    if (!p.exists()) return false;
    ensure_data_path() |= p;
    return true;
}

path path_from_native(std::string native) {
    return path_from_boost_path(bfs::path(native));
}

path path_from_boost_path(bfs::path const& native) {
    // "/home/x" becomes "home/x" below "ROOT"; dropping the first character relies on the absolute
    // path beginning with "/".
    auto const text = bfs::absolute(native, startup_dir()).string();
    return path("ROOT") /= text.substr(1);
}

std::string read_from(path const& search, std::string const& name) {
    return (search / name).read();
}

std::string read(std::string const& name) {
    return read_from(ensure_data_path(), name);
}

void read(std::string const& name, std::string& out) {
    (ensure_data_path() / name).read(out);
}

std::string read_text(std::string const& name) {
    return as_utf8(read(name));
}

void read_text(std::string const& name, std::string& out) {
    out = read_text(name);
}

void write(std::string const& name, std::string const& data) {
    (ensure_data_path() / name).write(data);
}

bool exists(std::string const& name) {
    return (ensure_data_path() / name).exists();
}

} // namespace fs

bfs::path const& get_user_dir() {
    if (!user_dir().set) init_user_dir(project_config::project_id_string, project_config::project_title);
    return user_dir().dir;
}

void init_user_dir(std::string const&, std::string const& title) {
    auto& state = user_dir();
    // The start-up folder is in place before the steps that may throw, so get_user_dir has an
    // answer even after a failure.
    state.set = true;
    state.dir = startup_dir();
    auto const preferred = calculate_user_dir(title);
    if (preferred.empty()) return;
    boost::system::error_code ec;
    bfs::create_directories(preferred, ec);
    if (!ec) state.dir = preferred;
}

bfs::path calculate_user_dir(std::string const& title) {
    std::unique_ptr<char, void (*)(void*)> text(SDL_GetPrefPath("Tavrenk", title.c_str()), SDL_free);
    if (!text) return {};
    return as_path(as_valid_path(text.get()));
}

std::string const& as_valid_path(std::string const& native) {
    // For "/u/demo/" the parent is "/u/demo", so a trailing slash gets the last folder created
    // too. The result refers to the argument and must not outlive it.
    auto const parent = as_path(native).parent_path();
    if (!parent.empty()) bfs::create_directories(parent);
    return native;
}

fs::path const& get_user_path() {
    static fs::path const p = fs::path_from_boost_path(get_user_dir());
    return p;
}

fs::path const& get_online_user_path() {
    static fs::path const p = get_user_path() / "shared";
    return p;
}

fs::path const& get_user_path_for_game(std::string const& game) {
    static std::map<std::string, fs::path> folders;
    // A new game gets an empty path here, which marks it as not worked out yet. Map elements stay
    // put, so references returned earlier remain valid.
    auto& p = folders[game];
    if (!p.nodes().empty()) return p;
    return p = fs::path_from_boost_path(calculate_user_dir(game));
}

} // namespace tavrenk
