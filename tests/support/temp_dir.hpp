/*
 * Gives a test a scratch folder that lives exactly as long as its temp_dir object, with helpers to
 * read a file back and to ask the shell whether a program is installed.
 */
#pragma once

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
struct temp_dir {
    boost::filesystem::path path =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tavrenk-test-%%%%-%%%%-%%%%");
    temp_dir() { boost::filesystem::create_directories(path); }
    ~temp_dir() { boost::filesystem::remove_all(path); }
    // A copy would hold the same path, and whichever object died first would remove the folder
    // under the other.
    temp_dir(temp_dir const&) = delete;
    temp_dir& operator=(temp_dir const&) = delete;

    std::string file(std::string const& name) const { return (path / name).string(); }
};

inline std::string read_file(std::string const& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool have_tool(char const* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}
