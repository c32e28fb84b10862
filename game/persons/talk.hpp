#pragma once
// The toolkit every person's script is written in. A script is one function `void pNN_name(Talk& t)`
// that reads like the person's dialogue:
//
//     namespace {
//     // The person's flags; saved games keep these bits.
//     constexpr std::uint32_t asked_about_job = 0x01;
//     } // namespace
//
//     void pNN_ferryman(Talk& t) {
//         t.greet("\"Going across?\"");
//         t.converse([&](TalkMenu& m) {
//             m.option(0, "Ask name.", "\"Folk call me Oar.\"");
//             m.option(1, "Ask about job.", [&] {
//                 t.answer("\"I row folk over the lake.\"");
//                 t.set_flag(asked_about_job);
//             });
//             if (t.flag(asked_about_job)) m.option(2, "Rent boat (for 5 gold).", [&] {
//                 t.answer(t.pay(5) ? "\"Mind the oars.\"" : "\"Five gold, friend.\"");
//             });
//         });
//         t.farewell("\"Safe travels.\"");
//     }
//
// Every screen is rebuilt from the options function, so an option shows or vanishes as soon as its
// condition changes. The last option chosen is preselected, the first screen preselects id 0, and
// the farewell option (id 99) comes last. The farewell option, Escape and a quit request end the
// loop; a handler ends the whole talk with end() or leave(). Scripts show every screen through the
// toolkit (never say or speak2 directly), so that tests can play their talks. A script lives in its
// own pNN_<name>.cpp and is entered by index in the scripts_<first>_<last>.cpp of its range.

#include "game/items/item_kinds.hpp"
#include "game/persons/conversation.hpp"
#include "game/world/quests.hpp"
#include "game/world/spells.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrenk::korvanthine {

class Person;
class Talk;

// The options of one screen with what each does, in the order they are added.
class TalkMenu {
public:
    using Act = std::function<void()>;

    // An option whose answer is a text.
    void option(int id, std::string const& label, std::string const& answer);
    // An option that acts; the act sets the answer.
    void option(int id, std::string const& label, Act act);
    // Conversation::add_buy_option and add_sell_option (the latter only while the item is held).
    void buy_option(int id, int item, int price, Act act);
    void sell_option(int id, int item, int price, Act act);
    // An option that acts on nothing: it ends the conversation loop, or gives a sub-screen its
    // `otherwise` answer.
    void nothing(std::string const& label, int id = 99);

private:
    friend class Talk;
    TalkMenu(Talk& talk, Conversation& screen) : talk_(talk), screen_(screen) {}

    Talk& talk_;
    Conversation& screen_;
    std::vector<std::pair<int, Act>> acts_;
};

// A row of a shop: the option's id, the item kind and its price in gold.
struct Ware {
    int id;
    int item;
    int price;
};

// A row of a teacher: the option's id and label, the spell's bit and its price in gold.
struct Lesson {
    int id;
    char const* label;
    std::uint16_t spell;
    int price;
};

// The answers of a sub-screen: its question, the answer to a deal made, to a buyer too poor, and to
// anything else (the nothing option, Escape, a quit request).
struct DealTexts {
    std::string question;
    std::string done;
    std::string too_poor;
    std::string otherwise;
};

// An inn's room: its price, the refusal when too poor, the narration after a rest that restored
// something, and the innkeeper's answer after the night.
struct Inn {
    int price;
    std::string too_poor;
    std::string refreshed;
    std::string morning;
};

// One talk with one person: the conversation loop, the conditions and effects the scripts use, and
// the templates of shops, inns, teachers and offers.
class Talk {
public:
    explicit Talk(Person& person);

    Person& person;
    // The person's portrait, on every screen of the talk.
    int picture() const;

    // The conversation loop.

    // The current text: set before the first screen, then by each answer.
    void greet(std::string const& text) { text_ = text; }
    void answer(std::string const& text) { text_ = text; }
    std::string const& text() const { return text_; }
    // Screens until the farewell option, Escape, a quit request or end(). `options` adds what is on
    // offer now; the farewell option (id 99, `leave_label`) follows.
    void converse(std::function<void(TalkMenu&)> const& options, std::string const& leave_label = "Leave.");
    // A sub-screen shown once with the question: its options, numbered from 1 as a rule, and no
    // preselection. A result that no option handles answers `otherwise`.
    void ask(std::string const& question, std::function<void(TalkMenu&)> const& options,
             std::string const& otherwise);
    // One screen of the current text with only the given options (no farewell option) and `selection`
    // highlighted (the first option when it is not offered); the id whose act ran, or nothing. For
    // talks that cannot simply be left.
    std::optional<int> screen(std::function<void(TalkMenu&)> const& options, int selection);
    // Ends the talk after the running act: the loop stops and no farewell follows.
    void end() { ended_ = true; }
    bool ended() const { return ended_; }
    // The last line, over the conversation frame; nothing once the talk was ended.
    void farewell(std::string const& text);

    // Lines outside the conversation screen.

    // A message box over the talk box with the person's or another picture (-1 none).
    void narrate(std::string const& text);
    void narrate(int picture, std::string const& text);
    // One line over the conversation frame, waiting for a key or a button.
    void speak(std::string const& text);

    // Conditions.

    bool flag(std::uint32_t bit) const;
    int stage(int quest) const;
    // The count held of an item kind.
    int held(int item) const;
    // Gold coins plus ten for every mithril coin.
    int money() const;
    bool disguised() const;
    bool knows(std::uint16_t spell) const;

    // Effects.

    void set_flag(std::uint32_t bit);
    // Raises the stage to n when it is lower; set_stage sets it whatever it was.
    void raise_stage(int quest, int n);
    void set_stage(int quest, int n);
    void give(int item, int n = 1);
    // False, taking nothing, when fewer are held.
    bool take(int item, int n = 1);
    // Pays in mithril first, changing one mithril coin when the gold falls short; false, paying
    // nothing, when too poor.
    bool pay(int price);
    // Gold coins.
    void receive_gold(int n);
    // A sale's income, in as many mithril coins as it can.
    void receive(int amount);
    void teach(std::uint16_t spell);
    // Heals fully and fills the mana; false when neither needed it.
    bool rest();
    // The person leaves the level and the talk ends.
    void leave();
    // The person steps aside, through whatever stands there.
    void move(double dx, double dy);

    // Templates.

    // Pays the price and gives one unit; false, changing nothing, when too poor.
    bool purchase(int item, int price);
    // Takes one unit and receives the price.
    void sale(int item, int price);
    // Buy sub-screen: buy options for the wares, then the nothing option (id 99) when it has a label.
    void buy(std::span<Ware const> wares, DealTexts const& texts, std::string const& nothing = {});
    // Sell sub-screen: sell options for the wares held, then the nothing option (id 99).
    void sell(std::span<Ware const> wares, DealTexts const& texts,
              std::string const& nothing = "Sell nothing.");
    // Teacher sub-screen: the lessons whose spell is not yet known, then the nothing option (id 99).
    void teach_spells(std::span<Lesson const> lessons, DealTexts const& texts,
                      std::string const& nothing = "Nothing for now.");
    // Rents a room: pays, rests and narrates "You sleep comfortably." when the rest restored nothing;
    // answers the refusal or the morning.
    void rent_room(Inn const& inn);
    // A sub-screen of "Yes." (0) and "No." (1); true only for yes. Sets no answer.
    bool agree(std::string const& question);

private:
    // One screen: its options, then the chosen option's act; the id whose act ran, or nothing.
    std::optional<int> show(Conversation& screen, std::function<void(TalkMenu&)> const& options);

    std::string text_;
    bool ended_ = false;
};

// Where the screens of talks go: the real ones, or a test's recorder.
class TalkScreens {
public:
    virtual ~TalkScreens() = default;
    // Conversation::go's result.
    virtual int show(Conversation& screen) = 0;
    // say() and speak2() of the text boxes.
    virtual void narrate(int picture, std::string const& text) = 0;
    virtual void speak(int picture, std::string const& text) = 0;
};

TalkScreens& talk_screens();
// Installs screens (not owned); null returns to the real ones.
void set_talk_screens(TalkScreens* screens);

} // namespace tavrenk::korvanthine
