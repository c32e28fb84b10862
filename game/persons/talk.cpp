/*
 * Runs conversations for the person scripts. A script describes its menu through TalkMenu, which
 * puts entries on a screen and keeps an action for each; Talk::show displays the screen and runs
 * the action chosen. converse repeats this until the player leaves or the script ends the talk,
 * while ask does it once, and the shops and lessons are built on ask. Display goes through a
 * replaceable TalkScreens, and the other methods change flags, quest stages, inventory and player.
 */
#include "game/persons/talk.hpp"

#include "game/items/inventory.hpp"
#include "game/persons/person.hpp"
#include "game/shell/text_box.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

#include <algorithm>
#include <optional>

namespace tavrenk::korvanthine {

namespace {

constexpr int disguise = 41;
constexpr int inn_picture = 53;

class real_screens final : public TalkScreens {
public:
    int show(Conversation& screen) override { return screen.go(); }
    void narrate(int picture, std::string const& text) override { say(picture, text.c_str(), false); }
    void speak(int picture, std::string const& text) override { speak2(picture, text); }
};

// Null means the real screens. The pointer does not own its object, which must outlive its use
// here.
TalkScreens* installed_screens = nullptr;

} // namespace

TalkScreens& talk_screens() {
    static real_screens real;
    return installed_screens ? *installed_screens : real;
}

void set_talk_screens(TalkScreens* screens) {
    installed_screens = screens;
}

void TalkMenu::option(int id, std::string const& label, std::string const& answer) {
    // The answer is copied into the action, which runs after this call's arguments may be gone.
    option(id, label, [&talk = talk_, answer] { talk.answer(answer); });
}

void TalkMenu::option(int id, std::string const& label, Act act) {
    screen_.add_option(id, label);
    acts_.emplace_back(id, std::move(act));
}

// Adds an entry without an action. Choosing it makes show return nothing, which ends converse or
// brings the closing text of ask.
void TalkMenu::nothing(std::string const& label, int id) {
    screen_.add_option(id, label);
}

void TalkMenu::buy_option(int id, int item, int price, Act act) {
    screen_.add_buy_option(id, item, price);
    acts_.emplace_back(id, std::move(act));
}

void TalkMenu::sell_option(int id, int item, int price, Act act) {
    // The screen may decline to add a sell entry, so the count before and after decides whether to
    // keep the action.
    auto const before = screen_.get_options().size();
    screen_.add_sell_option(id, item, price);
    if (screen_.get_options().size() != before) acts_.emplace_back(id, std::move(act));
}

Talk::Talk(Person& person_) : person(person_) {}

int Talk::picture() const {
    return person.get_picture();
}

std::optional<int> Talk::show(Conversation& screen, std::function<void(TalkMenu&)> const& options) {
    TalkMenu menu(*this, screen);
    options(menu);
    int const chosen = talk_screens().show(screen);
    auto const handled = std::find_if(menu.acts_.begin(), menu.acts_.end(),
                                      [chosen](auto const& act) { return act.first == chosen; });
    // No action for the choice means the player backed out.
    if (handled == menu.acts_.end()) return std::nullopt;
    handled->second();
    return chosen;
}

// Builds a fresh screen and menu each round, so flags or items changed by the last action show at
// once. The last choice is preselected.
void Talk::converse(std::function<void(TalkMenu&)> const& options, std::string const& leave_label) {
    int last_choice = 0;
    while (!ended_) {
        Conversation screen(picture(), text_);
        auto const chosen = show(screen, [&](TalkMenu& menu) {
            options(menu);
            menu.nothing(leave_label);
            screen.set_selection(last_choice);
        });
        if (!chosen) return;
        last_choice = *chosen;
    }
}

void Talk::ask(std::string const& question, std::function<void(TalkMenu&)> const& options,
               std::string const& otherwise) {
    Conversation screen(picture(), question);
    if (!show(screen, options)) answer(otherwise);
}

std::optional<int> Talk::screen(std::function<void(TalkMenu&)> const& options, int selection) {
    Conversation shown(picture(), text_);
    return show(shown, [&](TalkMenu& menu) {
        options(menu);
        shown.set_selection(selection);
    });
}

void Talk::farewell(std::string const& text) {
    if (!ended_) speak(text);
}

void Talk::narrate(std::string const& text) {
    narrate(picture(), text);
}

void Talk::narrate(int picture_, std::string const& text) {
    talk_screens().narrate(picture_, text);
}

void Talk::speak(std::string const& text) {
    talk_screens().speak(picture(), text);
}

bool Talk::flag(std::uint32_t bit) const {
    return (person.flags & bit) != 0;
}

int Talk::stage(int quest) const {
    // at() throws std::out_of_range for a bad quest number; a negative one becomes a huge index
    // and throws too.
    return quest_stages.at(static_cast<std::size_t>(quest));
}

int Talk::held(int item) const {
    return Inventory::get_num(item);
}

int Talk::money() const {
    return Inventory::count_money();
}

bool Talk::disguised() const {
    return Inventory::get_equipped_state(disguise);
}

bool Talk::knows(std::uint16_t spell) const {
    // Every bit of the mask must be known: with 0x02 known, asking for 0x06 gives false.
    return player && (player->known_spells & spell) == spell;
}

void Talk::set_flag(std::uint32_t bit) {
    person.flags |= bit;
}

// Never lowers a stage: at 6, raising to 5 leaves 6. The vizier's step from 6 to 5 therefore needs
// set_stage.
void Talk::raise_stage(int quest, int n) {
    int& stage = quest_stages.at(static_cast<std::size_t>(quest));
    stage = std::max(stage, n);
}

void Talk::set_stage(int quest, int n) {
    quest_stages.at(static_cast<std::size_t>(quest)) = n;
}

void Talk::give(int item, int n) {
    Inventory::add(item, n);
}

bool Talk::take(int item, int n) {
    return Inventory::add(item, -n);
}

bool Talk::pay(int price) {
    return Inventory::add_money(-price);
}

void Talk::receive_gold(int n) {
    Inventory::add(0, n);
}

void Talk::receive(int amount) {
    Inventory::add_money(amount);
}

void Talk::teach(std::uint16_t spell) {
    if (player) player->known_spells |= spell;
}

bool Talk::rest() {
    if (!player) return false;
    // Both results are stored first, because calling them inside the || would skip the mana
    // whenever healing returned true.
    bool const healed = player->heal(0);
    bool const refilled = player->restore_mana(0);
    return healed || refilled;
}

void Talk::leave() {
    person.removed = true;
    end();
}

void Talk::move(double dx, double dy) {
    person.x += dx;
    person.y += dy;
}

// Payment comes first, so a failed one gives no item.
bool Talk::purchase(int item, int price) {
    if (!pay(price)) return false;
    give(item);
    return true;
}

void Talk::sale(int item, int price) {
    // Pays only if the item could be taken.
    if (take(item)) receive(price);
}

void Talk::buy(std::span<Ware const> wares, DealTexts const& texts, std::string const& nothing) {
    ask(
        texts.question,
        [&](TalkMenu& menu) {
            for (Ware const& ware : wares)
                menu.buy_option(ware.id, ware.item, ware.price, [&] {
                    answer(purchase(ware.item, ware.price) ? texts.done : texts.too_poor);
                });
            if (!nothing.empty()) menu.nothing(nothing);
        },
        texts.otherwise);
}

void Talk::sell(std::span<Ware const> wares, DealTexts const& texts, std::string const& nothing) {
    ask(
        texts.question,
        [&](TalkMenu& menu) {
            for (Ware const& ware : wares)
                menu.sell_option(ware.id, ware.item, ware.price, [&] {
                    sale(ware.item, ware.price);
                    answer(texts.done);
                });
            menu.nothing(nothing);
        },
        texts.otherwise);
}

void Talk::teach_spells(std::span<Lesson const> lessons, DealTexts const& texts, std::string const& nothing) {
    ask(
        texts.question,
        [&](TalkMenu& menu) {
            for (Lesson const& lesson : lessons)
                if (!knows(lesson.spell))
                    menu.option(lesson.id, lesson.label, [&] {
                        if (!pay(lesson.price)) return answer(texts.too_poor);
                        teach(lesson.spell);
                        answer(texts.done);
                    });
            menu.nothing(nothing);
        },
        texts.otherwise);
}

void Talk::rent_room(Inn const& inn) {
    if (!pay(inn.price)) return answer(inn.too_poor);
    // rest() runs here, after payment, and its result picks the text.
    narrate(inn_picture, rest() ? inn.refreshed : "You sleep comfortably.");
    answer(inn.morning);
}

bool Talk::agree(std::string const& question) {
    Conversation screen(picture(), question);
    screen.add_option(0, "Yes.");
    screen.add_option(1, "No.");
    // Only option 0 counts as consent; any other result is a no.
    return talk_screens().show(screen) == 0;
}

} // namespace tavrenk::korvanthine
