/*
 * Brings up SDL, graphics and sound, runs the title screen loop and shuts everything down again.
 * run_game() does the orderly shutdown itself, while a media_release object covers early returns
 * and exceptions, which inner_main() logs and turns into 1. error_exit() bypasses both and ends
 * the process directly.
 */
#include "game/inner_main.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "core/sdl_system.hpp"
#include "game/campaign/level.hpp"
#include "game/exit_screen.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/settings.hpp"
#include "game/shell/sound.hpp"
#include "game/title_screen.hpp"
#include "game/tovix/tovix.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace tavrenk::korvanthine {

namespace {

// Runs during static initialisation; the comma expression only supplies a value to initialise
// with.
bool const checkpoint_cleared = (clear_checkpoint_file(), true);

void delete_sounds() {
    for (Sound*& sound : sounds) {
        delete sound;
        sound = nullptr;
    }
}

// On the error path the renderer and sound must go before the SDL system object does.
struct media_release {
    media_release() = default;
    media_release(media_release const&) = delete;
    media_release& operator=(media_release const&) = delete;
    ~media_release() {
        // After an orderly run these calls come a second time, and without a display they come
        // before any initialisation, so each has to cope with both. delete_sounds() can repeat
        // because it nulls every pointer it deletes.
        stop_sound();
        delete_sounds();
        uninit_sound();
        graphics::deinit();
    }
};

// Without a display SDL falls back on a driver that shows nothing, and the game would wait unseen for
// ever; those drivers serve only whoever asks for them by name.
bool display_available() {
    char const* const chosen = SDL_GetCurrentVideoDriver();
    char const* const asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool const invisible =
        chosen && (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0);
    // A null driver name counts as visible, and an invisible driver passes only when the hint is
    // not empty.
    return !invisible || (asked && *asked);
}

int run_game() {
    log_info("Calling SDL_Init...\n");
    sdl_system sdl(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    // Must stay declared after sdl, because locals are destroyed in reverse order.
    media_release const release;
    if (!display_available()) {
        log_error("No display is available.");
        return 1;
    }
    SDL_StartTextInput();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // Both campaigns' effects decode while the graphics start.
    std::vector<std::string> effects = effect_files();
    for (std::string& file : tovix::sound_files())
        effects.push_back(std::move(file));
    SoundDecoding decoding(std::move(effects));
    log_info("Calling graphics::init...\n");
    graphics::init();
    init_sound();
    decoding.finish();
    tovix::init_main(decoding);
    if (Config::get_sound_setting()) start_sound();
    last_time = get_ticks();
    run_title_screen_loop();

    delete_levels();
    tovix::deinit_main();
    stop_sound();
    delete_sounds();
    uninit_sound();
    // Draws with the renderer, so it has to come before graphics::deinit().
    show_preview();
    graphics::deinit();
    return 0;
}

} // namespace

int inner_main() {
    try {
        return run_game();
    } catch (error const& e) {
        e.log(log_level::err);
    } catch (std::exception const& e) {
        log_error("Exception caught: %s", e.what());
    } catch (...) {
        log(log_level::err, std::string("Unknown exception caught."));
    }
    return 1;
}

void clear_checkpoint_file() {
    std::ofstream("checkpoint", std::ios::out | std::ios::trunc);
}

void error_exit(std::string const& message) {
    // std::exit() does not unwind the stack, so the destructors in run_game() never run and the
    // shutdown is done by hand.
    graphics::deinit();
    SDL_Quit();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr);
    log_error("Error: %s\n", message);
    std::exit(1);
}

} // namespace tavrenk::korvanthine
