/*
 * Shows the list of save slots, for saving or loading, and moves games between the slot files and
 * the running campaign. choose_save_slot reads the descriptions, then draws and handles one
 * message at a time until a save, a load or backing out settles the result. The mode, colours,
 * descriptions and selection are kept at file level because draw_save_slots takes no arguments and
 * also serves as the background of the description editor. A slot file is a description block of
 * fixed size followed by whatever the campaign's save function writes.
 */
#include "game/campaign/save_slots.hpp"

#include "core/clock.hpp"
#include "core/exception.hpp"
#include "core/log.hpp"
#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text.hpp"
#include "game/shell/text_box.hpp"
#include "util/fs/data_path.hpp"
#include "util/fs/stream.hpp"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

namespace tavrenk::korvanthine {

namespace {

struct Palette {
    unsigned short background;
    unsigned short text;
};
constexpr Palette saving_palette{0x0200, 0x03E0};
constexpr Palette loading_palette{0x4010, 0x7C1F};
constexpr unsigned short selected_colour = 0x7FE0;
constexpr unsigned short transparent = 0x8000;
constexpr int no_slot = -1;

// The slot rows: the first at y = 11, one every 10 pixels; the pointer picks them from y = 2 on.
constexpr int first_row = 11;
constexpr int row_height = 10;
constexpr int text_x = 8;
constexpr int pointer_top = 2;
constexpr int pointer_bottom = 480;

bool saving = false;
Palette palette = saving_palette;
// An unset entry means that the slot has no file or that it could not be opened; a file with a
// blank description gives a set but empty string.
std::array<std::optional<std::string>, num_save_slots> slot_descriptions;
// Kept between openings, so that the screen reopens on the slot used last.
int selected_slot = 0;

// The format comes from the campaign and must take one int. A name longer than 31 characters would
// be cut off.
std::string slot_name(int slot, Campaign const& campaign) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), campaign.save_file_format, slot);
    return name.data();
}

fs::path slot_path(int slot, Campaign const& campaign) {
    return get_user_path() / slot_name(slot, campaign);
}

void read_descriptions(Campaign const& campaign) {
    for (int slot = 0; slot < num_save_slots; ++slot) {
        auto& description = slot_descriptions[static_cast<std::size_t>(slot)];
        description.reset();
        auto const path = slot_path(slot, campaign);
        if (!path.exists()) continue;
        fs::input_file_stream in(path, 0);
        if (!in) continue;
        std::array<char, description_size> bytes{};
        in.read(bytes.data(), description_size);
        // A file may be shorter than the block or fill it without a zero byte, so the length is
        // bounded by what was really read.
        auto const size = static_cast<std::size_t>(in.gcount());
        description.emplace(bytes.data(), strnlen(bytes.data(), size));
    }
}

void release_descriptions() {
    for (auto& description : slot_descriptions)
        description.reset();
}

// The current local time, as in 2019-12-24T13:45:07.
std::string time_stamp() {
    return boost::posix_time::to_iso_extended_string(clock::now());
}

// Nothing while the player cancels the description or, loading, picks an empty slot; otherwise
// whether the game was saved or loaded.
std::optional<bool> save_into(int slot, Campaign const& campaign) {
    std::array<char, description_size> buffer{};
    // The old description is offered for editing. Copying at most 77 bytes into the zeroed buffer
    // keeps the final zero.
    if (auto const& description = slot_descriptions[static_cast<std::size_t>(slot)])
        description->copy(buffer.data(), description_size - 1);
    // The editor sits on the slot's own row, for slot 3 at y = 10 * 3 + 11 = 41.
    if (!read_string(text_x, row_height * slot + first_row, palette.background, palette.text, 0,
                     buffer.data(), description_size - 1, draw_save_slots))
        return std::nullopt;
    std::string const description = buffer[0] ? buffer.data() : time_stamp();
    if (write_save_slot(slot, campaign, description)) return true;
    say(-1, "The game was not saved.", campaign.second);
    return false;
}

std::optional<bool> load_from(int slot, Campaign const& campaign) {
    // An empty slot gives no result, so the screen simply stays open.
    if (!slot_descriptions[static_cast<std::size_t>(slot)]) return std::nullopt;
    try {
        read_save_slot(slot, campaign);
        return true;
    } catch (error const& e) {
        e.log(log_level::err);
    }
    say(-1, "The saved game could not be read.", campaign.second);
    return false;
}

enum class Outcome { stay, back_out, act };

Outcome handle(Message const& m) {
    switch (m.type) {
    case Message::key_down:
        switch (m.a) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Without a selection, acting would index the descriptions with -1.
            return selected_slot == no_slot ? Outcome::stay : Outcome::act;
        case SDLK_ESCAPE:
            return Outcome::back_out;
        case SDLK_DOWN:
            // Wraps from 46 to 0; from no_slot, (-1 + 1) % 47 also gives 0.
            selected_slot = (selected_slot + 1) % num_save_slots;
            return Outcome::stay;
        case SDLK_UP:
            // Both 0 and no_slot wrap to 47 - 1 = 46, while 5 becomes 4.
            selected_slot = (selected_slot <= 0 ? num_save_slots : selected_slot) - 1;
            return Outcome::stay;
        default:
            return Outcome::stay;
        }
    case Message::quit:
        return Outcome::back_out;
    case Message::mouse_position:
    case Message::button_down:
        if (m.type == Message::button_down && m.a != SDL_BUTTON_LEFT) {
            selected_slot = no_slot;
            return Outcome::stay;
        }
        // These bounds keep the division below within the slots: y = 2 gives -9 / 10, which
        // truncates to 0, and y = 480 gives 469 / 10 = 46. One pixel further, y = 1 would give -1
        // and y = 481 would give 47.
        if (mouse_y < pointer_top || mouse_y > pointer_bottom) return Outcome::stay;
        selected_slot = (mouse_y - first_row) / row_height;
        // Moving the pointer only selects; a left click selects and acts at once.
        return m.type == Message::button_down ? Outcome::act : Outcome::stay;
    default:
        return Outcome::stay;
    }
}

} // namespace

bool write_save_slot(int slot, Campaign const& campaign, std::string const& description) {
    std::string content(description_size, '\0');
    description.copy(content.data(), description_size - 1);
    // Opened at the end, so the game is written after the 78 description bytes; without ate it
    // would overwrite them.
    std::ostringstream out(std::move(content), std::ios::ate);
    // The whole game is first gathered in memory, so a failure here has not touched the file.
    bool const complete = campaign.save(out);
    auto const path = slot_path(slot, campaign);
    // An incomplete game must not replace what the slot holds.
    if (!complete) {
        log_error("The game could not be saved completely; '%s' keeps what it held.", path.str());
        return false;
    }
    path.write(out.str());
    // Success is reported only once the write is confirmed, not when it is requested.
    if (path.wait_written()) return true;
    log_error("The saved game did not reach '%s'.", path.str());
    return false;
}

void read_save_slot(int slot, Campaign const& campaign) {
    auto const path = slot_path(slot, campaign);
    std::string const data = path.read();
    // A file of exactly 78 bytes passes this test and hands the campaign an empty game to judge.
    if (data.size() < description_size)
        BOOST_THROW_EXCEPTION(data_error("%s has no description", path.str()));
    // The campaign gets a view into data, which lives only until this function returns.
    campaign.load(std::string_view(data).substr(description_size), path.str());
}

std::string save_slot_name(int slot, bool second_campaign) {
    return slot_name(slot, campaign_row(second_campaign));
}

void draw_save_slots() {
    graphics::render_bar({{0, 0}, {640, 480}}, palette.background, 1);
    draw_string(0, 0, palette.text, transparent, 0, saving ? "save game" : "load game");
    for (int slot = 0; slot < num_save_slots; ++slot) {
        auto const& description = slot_descriptions[static_cast<std::size_t>(slot)];
        unsigned short const colour = slot == selected_slot ? selected_colour : palette.text;
        int x = text_x, y = first_row + row_height * slot;
        // The conditional yields a temporary string, which the loop keeps alive to its end.
        // Reading it as unsigned char keeps bytes above 127 from turning negative.
        for (unsigned char const c : description ? *description : std::string("[empty]")) {
            if (c == '\n') {
                x = text_x;
                y += 8;
                continue;
            }
            draw_char(x, y, colour, palette.background, 0, c);
            x += 8;
        }
    }
}

bool choose_save_slot(bool saving_, bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    // A campaign may lack either function; both are required even when only one would be used.
    if (!campaign.save || !campaign.load) {
        log_info("Saved games are not available for %s.", campaign.name);
        return false;
    }
    relative_mouse_pause const pause;
    saving = saving_;
    palette = saving ? saving_palette : loading_palette;
    read_descriptions(campaign);
    std::optional<bool> result;
    // Tests whether there is a result, not its value: a failed save yields false and closes the
    // screen, while a cancelled description yields nothing and keeps it open.
    while (!result) {
        graphics::start_drawing();
        draw_save_slots();
        graphics::finish_drawing();
        auto const outcome = handle(*get_message());
        if (outcome == Outcome::back_out)
            result = false;
        else if (outcome == Outcome::act)
            result = saving ? save_into(selected_slot, campaign) : load_from(selected_slot, campaign);
    }
    release_descriptions();
    return *result;
}

bool save_game(bool second_campaign) {
    return choose_save_slot(true, second_campaign);
}

bool load_game(bool second_campaign) {
    return choose_save_slot(false, second_campaign);
}

} // namespace tavrenk::korvanthine
