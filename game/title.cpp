#include "game/title.hpp"

#include "core/log.hpp"
#include "game/graphics.hpp"
#include "game/message.hpp"

namespace tavrenk::korvanthine {

// Until the title screen with its menu exists, the loading frame stays up and a quit request or
// Escape ends the game.
void run_title_screen_loop() {
    log_info("Title screen not available yet; showing the loading frame until quit.");
    for (;;) {
        auto const message = get_message();
        if (message->type == Message::quit ||
            (message->type == Message::key_down && message->a == SDLK_ESCAPE))
            return;
        if (message->type == Message::tick) {
            graphics::start_drawing();
            graphics::draw_intro();
            graphics::finish_drawing();
        }
    }
}

void show_preview() {
    log_info("Exit screen not available yet.");
}

} // namespace tavrenk::korvanthine
