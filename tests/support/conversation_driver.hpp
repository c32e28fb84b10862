#pragma once
// Plays a person's talk without a window: picks options by label from a queue of choices and keeps
// a transcript of every screen, narration and line the talk showed. With a small world around the
// person (talk_world), a dialogue test reads:
//
//     Person& cook = add_person(0);
//     conversation_driver talk;
//     talk.choose("Ask about job.").choose("Leave.").talk_to(cook);
//     EXPECT_TRUE(talk.offered("Ask about beetle eggs."));

#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"
#include "game/shell/text_box.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace persons_test {

using namespace tavrenk::korvanthine;

// One thing a talk showed.
struct Shown {
    enum Kind { screen, narration, speech };
    Kind kind;
    int picture;
    std::string text;
    // A screen's options, in order, and the one highlighted when it opened (-1 for none).
    std::vector<std::string> labels;
    int highlighted = -1;
    // What the driver answered: a label, "Escape" or "quit".
    std::string answer;
};

class conversation_driver final : public TalkScreens {
public:
    conversation_driver() { set_talk_screens(this); }
    ~conversation_driver() override { set_talk_screens(nullptr); }
    conversation_driver(conversation_driver const&) = delete;
    conversation_driver& operator=(conversation_driver const&) = delete;

    // The answers to the next screens, in order.
    conversation_driver& choose(std::string const& label) { return queue(label); }
    conversation_driver& escape() { return queue(escape_answer); }
    conversation_driver& quit() { return queue(quit_answer); }

    // Talks to the person; every queued answer must have been used.
    conversation_driver& talk_to(Person& person) {
        person.interact();
        EXPECT_TRUE(answers_.empty())
            << answers_.size() << " answers left over, the next: " << answers_.front();
        return *this;
    }

    // The options of the last screen.
    std::vector<std::string> const& options() const {
        static std::vector<std::string> const none;
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->kind == Shown::screen) return it->labels;
        return none;
    }
    bool offered(std::string const& label) const {
        for (auto const& l : options())
            if (l == label) return true;
        return false;
    }
    // The text of the last screen, narration or line.
    std::string const& last_text() const { return shown.back().text; }
    // Every text shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (auto const& s : shown)
            all.push_back(s.text);
        return all;
    }

    int show(Conversation& screen) override {
        Shown s{Shown::screen, screen.get_picture(), screen.get_text(), {}, -1, {}};
        for (auto const& option : screen.get_options())
            s.labels.push_back(option.label);
        if (!s.labels.empty()) s.highlighted = screen.get_selection();
        int result = -1;
        if (answers_.empty()) {
            ADD_FAILURE() << "no answer left for the screen \"" << s.text << "\"" << listing(s.labels);
            s.answer = escape_answer;
        } else {
            s.answer = answers_.front();
            answers_.pop_front();
            result = answer_to(screen, s);
        }
        shown.push_back(s);
        return result;
    }
    void narrate(int picture, std::string const& text) override {
        shown.push_back({Shown::narration, picture, text, {}, -1, {}});
    }
    void speak(int picture, std::string const& text) override {
        shown.push_back({Shown::speech, picture, text, {}, -1, {}});
    }

    std::vector<Shown> shown;

private:
    static constexpr char escape_answer[] = "Escape";
    static constexpr char quit_answer[] = "quit";

    conversation_driver& queue(std::string const& answer) {
        answers_.push_back(answer);
        return *this;
    }
    static std::string listing(std::vector<std::string> const& labels) {
        std::string out = "; offered:";
        for (auto const& l : labels)
            out += " \"" + l + "\"";
        return out;
    }
    int answer_to(Conversation const& screen, Shown const& s) {
        if (s.answer == escape_answer) return -1;
        if (s.answer == quit_answer) return -2;
        for (auto const& option : screen.get_options())
            if (option.label == s.answer) return option.id;
        ADD_FAILURE() << "\"" << s.answer << "\" is not offered on \"" << s.text << "\"" << listing(s.labels);
        answers_.clear();
        return -1;
    }

    std::deque<std::string> answers_;
};

// Everything one talk with the person showed, answered in order by labels, "Escape" and "quit".
inline std::vector<Shown> play(Person& person, std::vector<std::string> const& answers) {
    conversation_driver driver;
    for (auto const& answer : answers) {
        if (answer == "Escape")
            driver.escape();
        else if (answer == "quit")
            driver.quit();
        else
            driver.choose(answer);
    }
    driver.talk_to(person);
    return driver.shown;
}

// How a new talk with the person opens and ends, whichever way it ends (its farewell option,
// Escape, a quit request, Escape after two answers): the first screen with the person's portrait,
// these options and the first highlighted; then the farewell line (null: none; "": any words, the
// same every way) and the last choice highlighted after an answer.
inline void expect_opening(Person& person, std::vector<std::string> const& labels, char const* farewell) {
    ASSERT_GE(labels.size(), 2u);
    // The two answers: the first two options, or the first one twice before the farewell option.
    std::string const second = labels.size() > 2 ? labels[1] : labels[0];
    std::vector<std::vector<Shown>> const endings{play(person, {labels.back()}), play(person, {"Escape"}),
                                                  play(person, {"quit"}),
                                                  play(person, {labels[0], second, "Escape"})};
    for (auto const& shown : endings) {
        Shown const& first = shown.front();
        EXPECT_EQ(first.kind, Shown::screen);
        EXPECT_EQ(first.picture, person.get_picture());
        EXPECT_EQ(first.labels, labels);
        EXPECT_EQ(first.highlighted, 0) << "the name has id 0";
        Shown const& last = shown.back();
        if (!farewell) {
            EXPECT_EQ(last.kind, Shown::screen);
            continue;
        }
        EXPECT_EQ(last.kind, Shown::speech);
        EXPECT_EQ(last.picture, first.picture);
        EXPECT_EQ(last.text, endings[0].back().text) << "every way out ends with the same line";
        if (*farewell) {
            EXPECT_EQ(last.text, farewell);
        }
    }
    auto const& asked = endings[3];
    EXPECT_NE(asked[1].text, asked[0].text) << "an answer replaces the greeting";
    if (labels.size() > 2) {
        EXPECT_EQ(asked[2].highlighted, 1) << "the last choice stays highlighted";
        EXPECT_NE(asked[2].text, asked[1].text);
    }
}

// Screens a talk may show after its path before it counts as one that does not end.
inline constexpr std::size_t max_screens_after_path = 8;

// Every talk with the person of up to `depth` choices: each talk starts from the state `reset`
// restores, answers its screens with the options of one path of choices, then Escape once and the
// last option ever after, which ends even the talks that Escape does not. All that the talks showed,
// in order.

inline std::vector<Shown> explore_talks(Person& person, std::size_t depth,
                                        std::function<void()> const& reset) {
    class walker final : public TalkScreens {
    public:
        explicit walker(std::vector<std::size_t> path) : path_(std::move(path)) { set_talk_screens(this); }
        ~walker() override { set_talk_screens(nullptr); }
        walker(walker const&) = delete;
        walker& operator=(walker const&) = delete;

        int show(Conversation& screen) override {
            auto const& options = screen.get_options();
            Shown s{Shown::screen, screen.get_picture(), screen.get_text(), {}, -1, {}};
            for (auto const& option : options)
                s.labels.push_back(option.label);
            shown.push_back(s);
            std::size_t const n = screens_++;
            if (n < path_.size()) return options.at(path_[n]).id;
            if (n == path_.size()) {
                branches = options.size();
                return -1;
            }
            if (options.empty()) return -1;
            if (n > path_.size() + max_screens_after_path) {
                ADD_FAILURE() << "the talk does not end: " << s.text;
                return -2;
            }
            return options.back().id;
        }
        void narrate(int picture, std::string const& text) override {
            shown.push_back({Shown::narration, picture, text, {}, -1, {}});
        }
        void speak(int picture, std::string const& text) override {
            shown.push_back({Shown::speech, picture, text, {}, -1, {}});
        }

        std::vector<Shown> shown;
        // The options of the first screen answered with Escape; 0 when the path ran to its end.
        std::size_t branches = 0;

    private:
        std::vector<std::size_t> path_;
        std::size_t screens_ = 0;
    };

    std::vector<Shown> all;
    std::vector<std::vector<std::size_t>> paths{{}};
    while (!paths.empty()) {
        std::vector<std::size_t> const path = paths.back();
        paths.pop_back();
        reset();
        walker w(path);
        person.interact();
        all.insert(all.end(), w.shown.begin(), w.shown.end());
        if (path.size() < depth)
            for (std::size_t i = 0; i < w.branches; ++i) {
                paths.push_back(path);
                paths.back().push_back(i);
            }
    }
    return all;
}

// A level with the player in the middle and persons put in front of the player, an empty
// inventory; the rest of the world as world_builder leaves it.
class talk_world : public world_test::world_builder {
public:
    talk_world() {
        add_level(0, {"#######", "#.....#", "#.....#", "#.....#", "#######"});
        hero = &add_player(2.5, 2.5);
        // Without the new game's gold coin, so that every count is the test's own.
        Inventory::clear();
    }

    Person& add_person(int index, std::uint32_t flags = 0) {
        auto* person = new Person(index);
        person->x = 3.5;
        person->y = 2.5;
        person->flags = flags;
        curr_objects->add(person);
        return *person;
    }

    Player* hero;
};

class talk_fixture : public ::testing::Test, protected talk_world {};

// Measure-only: where a transcript's texts and options would not fit the screen beside the
// portrait (a screen's speech into the divider, its options past the bottom border, a narration out
// of the talk box). Empty when everything fits. Needs the pictures loaded, for their sizes.
inline std::vector<std::string> layout_problems(std::vector<Shown> const& transcript) {
    constexpr unsigned short none = 0x8000;
    // The line after the last one that clears the divider, and the bottom border.
    constexpr int speech_end = 22, screen_end = 46;
    std::vector<std::string> problems;
    auto const check = [&](int end, int limit, std::string const& what) {
        if (end > limit)
            problems.push_back(what + " ends on line " + std::to_string(end - 1) + " of " +
                               std::to_string(limit - 1));
    };
    for (auto const& s : transcript) {
        int const end = speak(s.picture, s.text.c_str(), 0, none, none);
        check(end, s.kind == Shown::narration ? screen_end : speech_end, "\"" + s.text + "\"");
        int line = 25;
        for (auto const& label : s.labels)
            line = speak(-1, label.c_str(), line, none, none) + 1;
        if (!s.labels.empty()) check(line - 1, screen_end, "the options of \"" + s.text + "\"");
    }
    return problems;
}

// What of a transcript is not plain ASCII or would not fit the screen (layout_problems), each
// screen, narration and line checked once; empty when everything is well.
inline std::vector<std::string> text_problems(std::vector<Shown> const& transcript) {
    std::map<std::string, Shown const*> distinct;
    for (auto const& s : transcript) {
        std::string key = std::to_string(s.kind) + s.text;
        for (auto const& label : s.labels)
            key += "\n" + label;
        distinct.emplace(key, &s);
    }
    std::vector<Shown> once;
    std::vector<std::string> problems;
    for (auto const& [key, s] : distinct) {
        once.push_back(*s);
        for (char c : s->text)
            if (c != '\n' && (c < 32 || c >= 127)) {
                problems.push_back("not plain ASCII: " + s->text);
                break;
            }
    }
    auto const layout = layout_problems(once);
    problems.insert(problems.end(), layout.begin(), layout.end());
    return problems;
}

} // namespace persons_test
