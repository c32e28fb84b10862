/*
 * Checks how the engine starts, reads its configuration, runs a program and shuts down, judged by
 * exit codes, console output and the files left in the user folder. Start-up works on process-wide
 * state, so those tests run it in separate processes. The parent picks a folder, the child runs
 * the engine with it through run_with and exits, and the parent then reads the configuration, the
 * saved file and the logs. The variables and the service defined here are global and take part in
 * each of those runs.
 */
#include "fs/common.hpp"

#include "core/auto_init.hpp"
#include "core/command_line.hpp"
#include "core/config.hpp"
#include "core/exception.hpp"
#include "core/run_main.hpp"
#include "util/fs/data_path.hpp"

#include <boost/lexical_cast.hpp>

#include <cstdlib>
#include <iostream>

using namespace fs_test;

namespace {

// Declared out of name order: the file is written in byte order of the names.
tavrenk::config_var<bool, tavrenk::default_config_parser<bool>> sound("sound", true);
tavrenk::config_var<int, tavrenk::default_config_parser<int>> next_preview("next_preview", 0);
tavrenk::config_var<bool, tavrenk::default_config_parser<bool>> full_screen("full_screen", true);

// A folder that a test and the fresh process re-running it both use.
bfs::path shared_temp_dir(std::string const& tag) {
    // The first call creates the folder and exports its path; a process started afterwards
    // inherits the variable and gets the same folder back. The tag keeps the folders of different
    // tests apart.
    auto const variable = "TAVRENK_TEST_DIR_" + tag;
    if (auto const* dir = std::getenv(variable.c_str())) return dir;
    auto const dir = bfs::temp_directory_path() / bfs::unique_path("tavrenk-startup-%%%%-%%%%-%%%%");
    bfs::create_directories(dir);
    setenv(variable.c_str(), dir.c_str(), 1);
    return dir;
}

// Starts the engine in this process with the user folder under home and the given arguments.
int run_with(bfs::path const& home, std::vector<std::string> args, int (*program)()) {
    // The variable must be set before run_main, which settles the user folder during start-up.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // By C convention argv ends with a null pointer that argc does not count. The pointers refer
    // to the strings in args, which live until run_main returns.
    argv.push_back(nullptr);
    return tavrenk::run_main(static_cast<int>(args.size()), argv.data(), program);
}

// Finds the user folder by its log file, so the tests need not know the folder names the engine
// adds below home. The path is empty if no log was written.
bfs::path user_folder(bfs::path const& home) {
    for (bfs::recursive_directory_iterator it(home), end; it != end; ++it)
        if (it->path().filename() == "log.txt") return it->path().parent_path();
    return {};
}

} // namespace

TEST(config, values_parse_as_lexical_casts_do) {
    for (auto const* text : {"1", "+1", "001"})
        EXPECT_TRUE(tavrenk::default_config_parser<bool>()(text)) << text;
    for (auto const* text : {"0", "-0", "00"})
        EXPECT_FALSE(tavrenk::default_config_parser<bool>()(text)) << text;
    // Any spelling of 0 or 1 that reads as a number is accepted, but words, other numbers and
    // stray spaces are not.
    for (auto const* text : {"-1", "true", "2", "1 ", ""})
        EXPECT_THROW(tavrenk::default_config_parser<bool>()(text), boost::bad_lexical_cast) << text;
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int. One
    // past the largest int is refused below, not wrapped.
    EXPECT_EQ(tavrenk::default_config_parser<int>()("-2147483648"), -2147483647 - 1);
    for (auto const* text : {"2147483648", "1.5", " 1", ""})
        EXPECT_THROW(tavrenk::default_config_parser<int>()(text), boost::bad_lexical_cast) << text;
}

TEST(config, the_file_and_the_command_line) {
    in_fresh_process([] {
        temp_dir home;
        setenv("XDG_DATA_HOME", home.path.c_str(), 1);
        std::string prog = "prog", off = "sound=0", date = "--date=2019-12-24";
        char* argv[] = {prog.data(), off.data(), date.data(), nullptr};
        tavrenk::init_command_line(3, argv);
        auto const file = tavrenk::get_user_dir() / "config";
        log_capture log;

        // First run: the file is made from the defaults, in byte order of the names.
        tavrenk::load_configuration();
        EXPECT_EQ(read_file(file), "full_screen=1\nnext_preview=0\nsound=1\n");
        // The argument changes only the value for this run. The saved value keeps its default,
        // which is why the file above says sound=1.
        EXPECT_FALSE(sound.current);
        EXPECT_TRUE(sound.saved);
        EXPECT_NE(log.text.find("Unrecognized config variable: '--date'"), std::string::npos) << log.text;
        // The missing file is expected on a first run: one line, no failure report.
        EXPECT_NE(log.text.find("wrn] No file 'config' yet.\n"), std::string::npos) << log.text;
        EXPECT_EQ(log.text.find("Throw in function"), std::string::npos) << log.text;

        // Hand-edited: unreadable values and lines are logged and skipped, the rest applies.
        write_file(file,
                   "full_screen=yes\r\n sound=1\r\nremark\nnext_preview=12\r\n\r\nfull_screen=2=3\nsound=0");
        // Cleared so that the checks below see only what the second load logs.
        log.text.clear();
        tavrenk::load_configuration();
        // Both full_screen lines are refused, so the earlier value stays. The second splits at its
        // first '=', leaving '2=3' as the value.
        EXPECT_TRUE(full_screen.saved);
        // The line ends in "\r\n", and a carriage return left on the value would make the number
        // unreadable.
        EXPECT_EQ(next_preview.saved, 12);
        EXPECT_EQ(next_preview.current, 12);
        // The last line counts although no newline ends it. The line ' sound=1' does not, because
        // the leading space is taken as part of the name.
        EXPECT_FALSE(sound.saved);
        for (auto const* warning :
             {"Invalid value for config variable 'full_screen': 'yes'",
              "Unrecognized config variable: ' sound'", "Illegal line in config file: 'remark'",
              "Invalid value for config variable 'full_screen': '2=3'"})
            EXPECT_NE(log.text.find(warning), std::string::npos) << warning << "\n" << log.text;

        // Saving writes the saved values, not what the command line set for this run.
        sound.saved = true;
        tavrenk::save_configuration();
        EXPECT_FALSE(sound.current);
        // The file is rewritten from the variables alone, so the remark and the refused lines are
        // gone.
        EXPECT_EQ(read_file(file), "full_screen=1\nnext_preview=12\nsound=1\n");

        // An empty file is read without a word and not rewritten.
        write_file(file, "");
        log.text.clear();
        tavrenk::load_configuration();
        EXPECT_EQ(read_file(file), "");
        EXPECT_EQ(log.text.find("config file:"), std::string::npos);
    });
}

namespace {

// Logs one line when services start and one when they stop, which lets the tests place both events
// relative to the program's own output.
struct traced_service : tavrenk::auto_init {
    traced_service() : auto_init("traced service", 5) {}
    void init() override { tavrenk::log_info("traced service up"); }
    void deinit() override { tavrenk::log_info("traced service down"); }
} traced;

// run_main takes a plain function without arguments, so a test chooses the ending through this
// global.
int how_to_end = 0;

int program() {
    tavrenk::load_configuration();
    tavrenk::log_info("program running");
    tavrenk::log_error("a reported failure");
    // Queued, so only the flush at exit puts it on disk.
    (tavrenk::get_user_path() / "saved0").write(std::string(100000, 's'));
    switch (how_to_end) {
    case 1:
        BOOST_THROW_EXCEPTION(tavrenk::error("the program gave up"));
    case 2:
        BOOST_THROW_EXCEPTION(tavrenk::quit_exception());
    }
    // An unusual value, so that the exit code can only have come from here.
    return 7;
}

} // namespace

TEST(run_main, runs_the_program_between_start_up_and_shut_down) {
    auto const home = shared_temp_dir("run_main_normal");
    // _Exit skips static destructors and exit handlers, so whatever the parent finds on disk must
    // have been written before run_main returned. The text is matched against the child's standard
    // error, so the log line has to reach the console as well.
    EXPECT_EXIT(std::_Exit(run_with(home, {"prog", "sound=0"}, program)), ::testing::ExitedWithCode(7),
                "program running");
    auto const user = user_folder(home);
    ASSERT_FALSE(user.empty());
    // The program was started with sound=0, but the file it creates holds the default.
    EXPECT_EQ(read_file(user / "config"), "full_screen=1\nnext_preview=0\nsound=1\n");
    EXPECT_EQ(read_file(user / "saved0"), std::string(100000, 's'));

    auto const log = read_file(user / "log.txt");
    auto const errors = read_file(user / "error_log.txt");
    for (auto const* line : {"nfo] traced service up", "nfo] program running", "err] a reported failure",
                             "nfo] traced service down"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // The data path is set before the log files open.
    EXPECT_EQ(log.find("Initializing project path"), std::string::npos);
    EXPECT_EQ(log.find("dbg]"), std::string::npos);
    EXPECT_LT(log.find("traced service down"), log.find("All systems shut down."));
    EXPECT_NE(errors.find("err] a reported failure"), std::string::npos) << errors;
    // The error log receives the error line but no informational ones, while the main log holds
    // both.
    EXPECT_EQ(errors.find("nfo]"), std::string::npos) << errors;
    bfs::remove_all(home);
}

TEST(run_main, an_escaping_exception_is_reported_on_the_console_only) {
    struct row {
        int how;
        int status;
        char const* console;
    };
    // An error ends the process with status 1 and its message on the console. A quit_exception is
    // a normal way to leave and gives status 0.
    for (auto const& r : {row{1, 1, "the program gave up"}, row{2, 0, ""}}) {
        auto const home = shared_temp_dir("run_main_exception" + std::to_string(r.how));
        how_to_end = r.how;
        EXPECT_EXIT(std::_Exit(run_with(home, {"prog"}, program)), ::testing::ExitedWithCode(r.status),
                    r.console);
        // Reset so that a later run of program gets the plain ending again.
        how_to_end = 0;
        auto const user = user_folder(home);
        // The flush and the shut-down ran before the report, which reached no log file.
        EXPECT_EQ(read_file(user / "saved0").size(), 100000u);
        auto const log = read_file(user / "log.txt");
        EXPECT_NE(log.find("traced service down"), std::string::npos);
        EXPECT_EQ(log.find("gave up"), std::string::npos);
        EXPECT_EQ(read_file(user / "error_log.txt").find("gave up"), std::string::npos);
        bfs::remove_all(home);
    }
}

TEST(run_main, the_terminal_title_and_the_url_opener) {
    std::ostringstream out;
    auto* const old = std::cout.rdbuf(out.rdbuf());
    tavrenk::set_terminal_window_title("Korvanthine");
    // Restored before the check, since cout must not keep pointing at a local buffer that ends
    // with the test.
    std::cout.rdbuf(old);
    EXPECT_EQ(out.str(), "\33]0;Korvanthine\a");

    // A stand-in opener records the arguments it was given.
    temp_dir t;
    // The script writes its argument count and first argument to a file beside itself, named after
    // the path it was started by.
    write_file(t.path / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args\"\n");
    bfs::permissions(t.path / "xdg-open", bfs::owner_all);
    // Copied into a string because the memory getenv points to may change with the setenv below.
    auto const old_path = std::string(std::getenv("PATH"));
    setenv("PATH", (t.path.string() + ":" + old_path).c_str(), 1);
    // The spaces, quotes, semicolon, dollar sign and backquotes would be split or expanded if the
    // address passed through a shell. It has to arrive as exactly one unchanged argument.
    std::string const address = "https://example.org/a b?q=\"x\";rm -rf $HOME `id`";
    tavrenk::launch_url(address);
    setenv("PATH", old_path.c_str(), 1);
    // The file is read straight after the call, so the test relies on launch_url returning only
    // once the opener has finished.
    EXPECT_EQ(read_file(t.path / "xdg-open.args"), "1\n" + address + "\n");
}
