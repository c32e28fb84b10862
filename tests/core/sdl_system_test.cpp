/*
 * Checks how sdl_system shares SDL between several owners, passes SDL's log on to the engine log
 * and answers low memory events. SDL's state belongs to the whole process, so a test has to end
 * its owners before the next one can count from zero. The log and event tests go through SDL's own
 * calls and then call the installed functions directly for cases SDL would not deliver.
 */
#include "core/exception.hpp"
#include "core/sdl_system.hpp"
#include "support/counting_cache.hpp"
#include "support/log_lines.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

using tavrenk::sdl_system;

TEST(sdl_system, counts_owners_and_quits_at_the_last_in_either_order) {
    // Runs both orders, because SDL must outlive whichever of a and b goes first.
    for (bool first_dies_first : {true, false}) {
        auto a = std::make_unique<sdl_system>(SDL_INIT_TIMER);
        EXPECT_EQ(SDL_WasInit(0), Uint32(SDL_INIT_TIMER));
        auto b = std::make_unique<sdl_system>(SDL_INIT_EVENTS);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), Uint32(SDL_INIT_EVENTS));
        auto c = std::make_unique<sdl_system>(0); // only counts
        (first_dies_first ? a : b).reset();
        c.reset();
        // One owner is left here, so some subsystem must still be running.
        EXPECT_NE(SDL_WasInit(0), 0u);
        (first_dies_first ? b : a).reset();
        EXPECT_EQ(SDL_WasInit(0), 0u);
    }
}

TEST(sdl_system, failed_first_start_throws_and_is_not_counted) {
    char const* old = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string const saved = old ? old : "";
    // An unknown driver name makes video start-up fail without needing a display.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_THROW(sdl_system{SDL_INIT_VIDEO}, tavrenk::error);
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);

    // Had the failure been counted, this owner's end would leave SDL running.
    std::optional<sdl_system> s(std::in_place, SDL_INIT_TIMER);
    s.reset();
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST(sdl_system, sdl_log_reaches_engine_log_with_mapped_level) {
    sdl_system sdl(SDL_INIT_EVENTS);
    test_support::log_recorder capture;

    // SDL itself only lets warnings and above through.
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "quiet");
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Joystick %d vanished: 100%% gone", 2);
    // The doubled percent sign arrives as a single one, so the text was formatted once; the engine
    // log must not treat it as a format again.
    EXPECT_EQ(capture.messages, std::vector<std::string>{"err Joystick 2 vanished: 100% gone"});

    SDL_LogOutputFunction output = nullptr;
    void* user_data = nullptr;
    SDL_LogGetOutputFunction(&output, &user_data);
    char const* const levels[] = {"dbg", "dbg", "dbg", "nfo", "wrn", "err", "crt", "dbg"};
    // Calling the output function directly gets round SDL's own filter. SDL's priorities run from
    // 1 to 6, so 0 and 7 test values outside them, which fall back to "dbg".
    for (int priority = 0; priority < 8; ++priority) {
        capture.messages.clear();
        output(user_data, SDL_LOG_CATEGORY_SYSTEM, static_cast<SDL_LogPriority>(priority), "text");
        EXPECT_EQ(capture.messages, std::vector<std::string>{std::string(levels[priority]) + " text"})
            << priority;
    }
}

TEST(sdl_system, low_memory_event_releases_cached_objects) {
    sdl_system sdl(SDL_INIT_EVENTS);
    test_support::counting_cache cache;
    cache.update_queued_state(true);

    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    // An ordinary event must not trigger a release.
    EXPECT_EQ(cache.calls, 0);

    event.type = SDL_APP_LOWMEMORY;
    SDL_PushEvent(&event); // the watch runs as the event is pushed
    EXPECT_EQ(cache.calls, 1);

    // The watch answers 1 whatever the release did.
    for (bool answer : {false, true}) {
        cache.answer = answer;
        EXPECT_EQ(sdl_system::event_filter_fn(&sdl, &event), 1);
    }
    // One release came from the pushed event and two from the direct calls.
    EXPECT_EQ(cache.calls, 3);

    // A failing release is logged; nothing unwinds through SDL.
    cache.fails = true;
    {
        test_support::log_recorder capture;
        SDL_PushEvent(&event);
        EXPECT_EQ(test_support::lines_at(capture, "err"), std::vector<std::string>{"cache broke"});
    }
    EXPECT_EQ(cache.calls, 4);

    SDL_Event taken;
    // Empties SDL's queue of the events pushed above, so that the last poll has nothing to return.
    while (tavrenk::poll_event(taken)) {
    }
    EXPECT_EQ(tavrenk::poll_event(taken), 0);
}
