#include "core/run_main.hpp"
#include "support/tools.hpp"
#include "util/fs/data_path.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// Every program linked with the engine registers the object model's two services, and the run
// wrapper starts them in order and stops them in reverse.
TEST(object_model_services, the_run_wrapper_starts_and_stops_them) {
    auto const out = test_support::run_in_child([] {
        test_support::temp_dir home;
        setenv("XDG_DATA_HOME", home.path.c_str(), 1);
        std::string name = "prog";
        char* argv[] = {name.data(), nullptr};
        tavrenk::run_main(1, argv, [] { return 0; });
        std::ifstream log(tavrenk::get_user_dir() / "log.txt");
        std::string lines, line;
        while (std::getline(log, line))
            if (auto const at = line.find("] ");
                at != std::string::npos && line.find("nitializing") != line.npos)
                lines += line.substr(at + 2) + "\n";
        return lines;
    });
    EXPECT_EQ(out, "Initializing garbage collector...\n"
                   "Initializing serializer...\n"
                   "Uninitializing serializer...\n"
                   "Uninitializing garbage collector...\n");
}
