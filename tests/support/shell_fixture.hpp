#pragma once

#include "core/config.hpp"
#include "core/sdl_system.hpp"
#include "game/shell/graphics.hpp"
#include "support/game_data.hpp"
#include "support/scripted_input.hpp"
#include "util/fs/data_path.hpp"
#include "util/fs/node.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game_test {

// A window on the recording renderer with the generated pictures, in a user folder of the test's
// own that starts with the given settings.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        use_data(generated_data());
        boost::filesystem::create_directories(user.folder());
        write_config("full_screen=0\nnext_preview=0\nsound=1\n");
        tavrenk::load_configuration();
        sdl = std::make_unique<tavrenk::sdl_system>(SDL_INIT_TIMER | SDL_INIT_VIDEO);
        tavrenk::korvanthine::graphics::init();
    }
    void TearDown() override {
        tavrenk::korvanthine::graphics::deinit();
        sdl.reset();
        // The user folder goes with the test: the files the game still has queued for it (a saved
        // game, the note of a finished game) must be on disk first, or its removal races the writer.
        tavrenk::fs::sync();
    }

    void write_config(std::string const& text) const {
        std::ofstream(user.folder() / "config", std::ios::binary) << text;
    }
    // Through the file system, which sees writes still queued.
    static std::string read_config() { return (tavrenk::get_user_path() / "config").read(); }

    own_user_dir user;
    std::unique_ptr<tavrenk::sdl_system> sdl;
};

// Runs checks at points of an input script. A check is placed as an event that the screens never
// see; when it has run, the poll ends without an event, so a script can also hand out single ticks.
class probed_input final : public tavrenk::korvanthine::input_source {
public:
    explicit probed_input(test_support::scripted_input& script) : script_(script) {
        tavrenk::korvanthine::set_input_source(this);
    }
    ~probed_input() override { tavrenk::korvanthine::set_input_source(&script_); }
    probed_input(probed_input const&) = delete;
    probed_input& operator=(probed_input const&) = delete;

    probed_input& check(std::function<void()> f) {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        e.user.code = static_cast<Sint32>(checks_.size());
        checks_.push_back(std::move(f));
        script_.event(e);
        return *this;
    }
    // n tick messages of one step each.
    probed_input& single_ticks(int n) {
        for (int i = 0; i < n; ++i) {
            script_.advance(33);
            check([] {});
        }
        return *this;
    }

    std::uint32_t ticks() override { return script_.ticks(); }
    bool has_focus() override { return script_.has_focus(); }
    void wait_event(SDL_Event& e) override { script_.wait_event(e); }
    bool poll_event(SDL_Event& e) override {
        if (!script_.poll_event(e)) return false;
        if (e.type != SDL_USEREVENT) return true;
        checks_[static_cast<std::size_t>(e.user.code)]();
        return false;
    }

private:
    test_support::scripted_input& script_;
    std::vector<std::function<void()>> checks_;
};

} // namespace game_test
