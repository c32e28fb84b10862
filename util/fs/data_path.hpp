#pragma once

#include "util/fs/path.hpp"

#include <boost/filesystem/path.hpp>

namespace tavrenk {
namespace fs {

// Once per process: sets the data path to the project's path. `program` is the first command-line
// argument; while none has been recorded a later call builds the path again.
void init(std::string const& program);
// "BASE/data/<name>|BASE/intermediate/data/<name>", the same for each project listed in that pair's
// "dependencies.txt", then "BASE/res/<name>.quintash".
path project_path(std::string const& name);
path& ensure_data_path();
path get_data_path();
void register_dir(std::string const& dir);
bool register_archive(std::string const& file);

// The virtual path under "ROOT" naming the same file as a native path (relative to the start-up folder).
path path_from_native(std::string native);
path path_from_boost_path(boost::filesystem::path const& native);

// Reads through the data path; the first alternative holding the name wins.
std::string read(std::string const& name);
void read(std::string const& name, std::string& out);
std::string read_text(std::string const& name);
void read_text(std::string const& name, std::string& out);
void write(std::string const& name, std::string const& data);
bool exists(std::string const& name);
std::string read_from(path const& search, std::string const& name);

} // namespace fs

// The per-user data folder: the platform's preference folder, or the start-up folder when there is none.
boost::filesystem::path const& get_user_dir();
void init_user_dir(std::string const& project, std::string const& title);
// Empty when the platform gives no folder.
boost::filesystem::path calculate_user_dir(std::string const& title);
// Creates every missing folder above the path.
std::string const& as_valid_path(std::string const& native);
fs::path const& get_user_path();
fs::path const& get_online_user_path();
fs::path const& get_user_path_for_game(std::string const& game);

} // namespace tavrenk
