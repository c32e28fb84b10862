/*
 * Runs the game's entry point inside the test process and checks what a run leaves behind: the
 * exit status, the order of logged messages, the globals for window and sound, and the files in
 * the user's folder. Tests that start the game set up the user folder, data path, log recorder and
 * input source first, because the run picks these up through shared state and not through
 * arguments. The last two tests call one helper each without starting the game, and the one that
 * ends the process does so in a child.
 */
#include "core/exception.hpp"
#include "core/run_main.hpp"
#include "game/inner_main.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/sound.hpp"
#include "support/game_data.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/scripted_input.hpp"
#include "util/fs/resource_writer.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace tavrenk::korvanthine;
namespace bfs = boost::filesystem;

namespace {

int run_game() {
    // A writable array, since `argv` holds `char*` and a string literal is const.
    static char program[] = "korvanthine";
    char* argv[] = {program, nullptr};
    return tavrenk::run_main(1, argv, inner_main);
}

using test_support::log_recorder;

// Messages in the order they were logged, at nfo and above.
std::vector<std::string> progress(log_recorder const& log) {
    // Each message starts with a three-letter level and a space, so "nfo Parsing config file..."
    // becomes "Parsing config file...". A message shorter than four characters that reaches
    // `substr` would throw.
    std::vector<std::string> lines;
    for (std::string const& m : log.messages)
        if (m.compare(0, 4, "dbg ") != 0) lines.push_back(m.substr(4));
    return lines;
}

// Asserts that the wanted lines appear in this order (other lines may come between them).
void expect_in_order(std::vector<std::string> const& lines, std::vector<std::string> const& wanted) {
    auto at = lines.begin();
    for (std::string const& w : wanted) {
        // The search resumes where the last match ended, so a line logged too early is not found
        // and `at` becomes the end.
        at = std::find_if(at, lines.end(),
                          [&](std::string const& line) { return line.find(w) != std::string::npos; });
        // This must leave the function before `++at` steps past the end. It returns from this
        // helper only; the calling test goes on with its next check.
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << w;
        // Moves past the match, so one logged line cannot satisfy two wanted ones.
        ++at;
    }
}

bool logged(std::vector<std::string> const& lines, std::string const& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](std::string const& l) { return l.find(text) != std::string::npos; });
}

// A copy of the generated data set made of links, without one file.
void mirror_without(bfs::path const& from, bfs::path const& to, std::string const& left_out) {
    // A directory is visited before its contents, so it exists in the copy by the time links are
    // put into it. `from` should be absolute: a relative link target would be resolved from the
    // link's own folder.
    for (bfs::recursive_directory_iterator it(from), end; it != end; ++it) {
        // `left_out` is compared with this relative path, written with forward slashes, as in
        // "sounds/thud.opus".
        bfs::path const relative = bfs::relative(it->path(), from);
        if (bfs::is_directory(it->path()))
            bfs::create_directories(to / relative);
        else if (relative.generic_string() != left_out)
            bfs::create_symlink(it->path(), to / relative);
    }
}

// The runs share one process, so whatever a run failed to clear here would still be set when the
// next one starts.
void expect_everything_released() {
    EXPECT_EQ(graphics::get_window(), nullptr);
    EXPECT_EQ(al_context, nullptr);
    EXPECT_FALSE(sound_active);
    for (Sound* sound : sounds)
        EXPECT_EQ(sound, nullptr);
}

} // namespace

TEST(inner_main, starts_up_runs_the_title_and_shuts_down_in_order) {
    game_test::own_user_dir user;
    game_test::use_data(game_test::generated_data());
    log_recorder log;
    test_support::scripted_input input;
    // Closing the window asks "Quit?"; "yes" leaves the title, and a key leaves the exit screen.
    input.advance(100).quit().key_down(SDLK_RETURN).key_down(SDLK_x);

    EXPECT_EQ(run_game(), 0);
    EXPECT_TRUE(input.done());
    std::vector<std::string> const lines = progress(log);
    expect_in_order(lines, {
                               "Calling SDL_Init...",
                               "Calling graphics::init...",
                               "Loading shader programs...",
                               "Loading graphics...",
                               "Graphics initialization succeeded.",
                               "Parsing config file...",
                           });
    // "rror" matches both "Error" and "error".
    EXPECT_FALSE(logged(lines, "rror")) << "no error on an orderly run";
    expect_everything_released();
    EXPECT_EQ(game_test::read_file(user.folder() / "error_log.txt"), "");
    std::string const log_file = game_test::read_file(user.folder() / "log.txt");
    EXPECT_NE(log_file.find("Graphics initialization succeeded."), std::string::npos);
    // The exit screen advanced the product it shows next.
    EXPECT_EQ(game_test::read_file(user.folder() / "config"), "full_screen=1\nnext_preview=1\nsound=1\n");
}

TEST(inner_main, a_damaged_archive_before_the_data_is_told_once_and_passed_over) {
    game_test::own_user_dir user;
    test_support::temp_dir damaged;
    tavrenk::fs::res_writer writer(1);
    writer.add("all_graphics", "not pictures", false);
    std::string bytes = writer.str();
    // Cutting three bytes off the finished archive leaves it shorter than the writer made it.
    bytes.resize(bytes.size() - 3);
    std::string const archive = damaged.write("broken.quintash", bytes);
    game_test::use_data(game_test::generated_data());
    // Assignments group from the right: `|=` first joins the generated data to the archive's path,
    // and the result is then assigned to the data path.
    tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_native(archive) |=
        tavrenk::fs::path_from_boost_path(game_test::generated_data());
    log_recorder log;
    test_support::scripted_input input;
    input.advance(100).quit().key_down(SDLK_RETURN).key_down(SDLK_x);

    EXPECT_EQ(run_game(), 0);
    EXPECT_TRUE(input.done());
    std::vector<std::string> const errors = test_support::lines_at(log, "err");
    // Stops the test here if the count is wrong, since `errors[0]` below needs an element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Damaged resource archive"), std::string::npos) << errors[0];
    std::string const error_log = game_test::read_file(user.folder() / "error_log.txt");
    EXPECT_EQ(std::count(error_log.begin(), error_log.end(), '\n'), 1) << error_log;
}

TEST(inner_main, missing_sound_ends_start_up_with_status_one) {
    game_test::own_user_dir user;
    test_support::temp_dir data;
    mirror_without(game_test::generated_data(), data.path, "sounds/thud.opus");
    game_test::use_data(data.path);
    log_recorder log;
    test_support::scripted_input input;
    // This event is there to be left over: a title screen that ran would have taken it, and
    // `done()` would be true.
    input.quit();

    EXPECT_EQ(run_game(), 1);
    EXPECT_FALSE(input.done()) << "the title screen never ran";
    expect_everything_released();
    std::string const errors = game_test::read_file(user.folder() / "error_log.txt");
    EXPECT_NE(errors.find("sounds/thud.opus"), std::string::npos) << errors;
}

namespace {

// Throws from inside the title screen.
class throwing_input final : public tavrenk::korvanthine::input_source {
public:
    explicit throwing_input(std::function<void()> thrower) : thrower_(std::move(thrower)) {
        // The registered pointer is to this object, so the destructor must clear it before the
        // object is gone.
        set_input_source(this);
    }
    ~throwing_input() override { set_input_source(nullptr); }
    std::uint32_t ticks() override { return 0; }
    bool has_focus() override { return true; }
    // The exception leaves through the caller's event poll; the return is reached only if
    // `thrower_` comes back normally.
    bool poll_event(SDL_Event&) override {
        thrower_();
        return false;
    }
    void wait_event(SDL_Event&) override {}

private:
    std::function<void()> thrower_;
};

} // namespace

TEST(inner_main, exceptions_from_a_screen_are_reported_and_end_the_game) {
    game_test::own_user_dir user;
    game_test::use_data(game_test::generated_data());
    // One case for each kind of exception: the project's own, a standard one, and a plain int,
    // which carries no text and so can only be reported as unknown.
    struct {
        std::function<void()> thrower;
        char const* report;
    } const cases[] = {
        {[] { BOOST_THROW_EXCEPTION(tavrenk::error("the floor gave way")); }, "the floor gave way"},
        {[] { throw std::runtime_error("out of torches"); }, "Exception caught: out of torches"},
        {[] { throw 42; }, "Unknown exception caught."},
    };
    for (auto const& c : cases) {
        // A new recorder for each case, so a report from an earlier pass cannot satisfy this one.
        log_recorder log;
        throwing_input input(c.thrower);
        EXPECT_EQ(run_game(), 1) << c.report;
        std::vector<std::string> const errors = test_support::lines_at(log, "err");
        EXPECT_TRUE(logged(errors, c.report)) << c.report;
        // An orderly run leaves `next_preview=1`, because the exit screen advances it; 0 shows
        // that the screen did not run. The user folder is shared by the three passes, so an
        // advance in one would also show in the next.
        EXPECT_NE(game_test::read_file(user.folder() / "config").find("next_preview=0"), std::string::npos)
            << "the exit screen is skipped";
        expect_everything_released();
    }
}

TEST(inner_main, checkpoint_file_is_emptied) {
    test_support::temp_dir folder;
    // The checkpoint file is named relative to the working directory, which belongs to the whole
    // process. It is changed to the temporary folder and put back before that folder's object is
    // destroyed.
    bfs::path const old = bfs::current_path();
    bfs::current_path(folder.path);
    clear_checkpoint_file();
    EXPECT_TRUE(bfs::exists("checkpoint"));
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the second call empties it.
    std::ofstream("checkpoint") << "left over";
    clear_checkpoint_file();
    EXPECT_EQ(bfs::file_size("checkpoint"), 0u);
    bfs::current_path(old);
}

TEST(inner_main, error_exit_reports_and_ends_with_status_one) {
    auto const child = test_support::run_capturing(2, [] { error_exit("the torches went out"); });
    // The exit status below has a meaning only if the child exited by itself and was not ended by
    // a signal.
    ASSERT_TRUE(WIFEXITED(child.status)) << child.text;
    EXPECT_EQ(WEXITSTATUS(child.status), 1);
    EXPECT_NE(child.text.find("err] Error: the torches went out"), std::string::npos) << child.text;
}
