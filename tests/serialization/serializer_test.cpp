// Object graphs written by the serializer and read back by the deserializer, in both forms: shared
// objects, cycles, loaders, nesting, failures, and everything freed afterwards.
#include "core/exception.hpp"
#include "core/serialization/serializer.hpp"

#include "serialization/common.hpp"
#include "serialization/graph_classes.hpp"
#include "serialization/tvss_support.hpp"
#include "util/portable_float.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <climits>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using graph_test::example;
using graph_test::make_record;
using graph_test::record;
using tavrenk::deserializer;
using tavrenk::gc_ptr;
using tavrenk::istring;
using tavrenk::qstring;
using tavrenk::serializable;
using tavrenk::serialization_format;
using tavrenk::serializer;
using tvss_test::failure;
using tvss_test::failure_of;

using roots = std::vector<gc_ptr<serializable>>;

constexpr serialization_format both_forms[] = {serialization_format::text, serialization_format::compact};

std::string form_name(serialization_format f) {
    return f == serialization_format::compact ? "compact" : "text";
}

// A graph as text: objects numbered in the order first met, later meetings as *number.
class describer {
public:
    // Text and numbers carry over from one root to the next, so an object shared between roots
    // shows as a back reference. They are not reset, so use a fresh describer for each graph.
    std::string operator()(roots const& rs) {
        for (auto const& r : rs) {
            object(r);
            text_ += "; ";
        }
        return text_;
    }

private:
    void object(gc_ptr<serializable> const& p) {
        if (!p) {
            text_ += "null";
            return;
        }
        if (auto const it = numbers_.find(p.get()); it != numbers_.end()) {
            text_ += "*" + std::to_string(it->second);
            return;
        }
        // The number is the map's size before insertion, so the first object gets 0. It has to be
        // stored before going into the object's members: a cycle back to this object would
        // otherwise recurse without end.
        auto const number = static_cast<int>(numbers_.size());
        numbers_[p.get()] = number;
        text_ += "&" + std::to_string(number);
        if (auto const* e = dynamic_cast<example const*>(p.get())) {
            text_ += " A(" + std::to_string(e->x) + " ";
            object(e->self);
            text_ += ")";
            return;
        }
        // The cast is to a reference, so an object that is neither an example nor a record throws
        // std::bad_cast instead of being described wrongly.
        auto const& r = dynamic_cast<record const&>(*p);
        text_ += " " + qstring(r.name).quote('\'', true).str() + " " + std::to_string(r.number) + " " +
                 tavrenk::encode_double_as_string(r.real) + " ";
        label(r.label);
        text_ += " ";
        // The link is visited before the children, which decides the numbers in the expected
        // strings: an object reachable both ways is numbered through the link.
        object(r.link);
        text_ += " [";
        for (auto const& child : r.children) {
            object(child);
            text_ += " ";
        }
        text_ += "]";
    }

    void label(istring const& s) {
        // Gives the quoted text, then "!" if it is to be translated, the number, and the arguments
        // in parentheses with nothing between them. A default istring comes out as ""0().
        text_ += s.text.quote('"', true).str() + (s.translate ? "!" : "") + std::to_string(s.number) + "(";
        for (auto const& argument : s.arguments)
            label(argument);
        text_ += ")";
    }

    // Keyed by address, so the graph must stay alive while it is being described.
    std::map<serializable const*, int> numbers_;
    std::string text_;
};

// The document is closed by finish(), so the returned string can be given straight to read(). The
// id "graphs" has to match the one used there.
std::string write(roots const& rs, serialization_format format) {
    std::string out;
    serializer s(out, "graphs", format);
    for (auto const& r : rs)
        s.write_object_ptr(r);
    s.finish();
    return out;
}

// The caller supplies the number of roots, which must equal the number written. Post-load calls
// and deferred actions have run by the time finish() returns, so the graph is ready for use.
roots read(std::string const& data, std::size_t count) {
    deserializer d(data, qstring("graphs"));
    roots rs;
    for (std::size_t i = 0; i < count; ++i)
        rs.push_back(d.read_object_ptr());
    d.finish();
    return rs;
}

// Declare this before any gc_ptr in the same scope. Locals are destroyed in reverse order, so the
// pointers are then gone before the destructor counts what is left.
struct services : serialization_test::running_services {
    services() { graph_test::post_loaded.clear(); }
    // Nothing the graphs built may outlive a full collection.
    ~services() {
        // A derived destructor's body runs before its base is destroyed, so the services are still
        // running during this collection.
        tavrenk::collect_garbage();
        EXPECT_EQ(graph_test::live, 0);
    }
};

// Returns a pointer to the base class, which is why callers cast back to example before setting
// self.
gc_ptr<serializable> make_example(long long x) {
    auto p = graph_test::make<example>();
    p->x = x;
    return p;
}

TEST(serializer, round_trips_in_both_forms) {
    struct row {
        char const* name;
        // Graphs are made by a function, not stored in the table, because the table is built
        // before the services of each row start.
        std::function<roots()> make;
        std::string described;
    } const rows[] = {
        {"null", [] { return roots{nullptr}; }, "null; "},
        {"an object written twice",
         [] {
             auto x = make_record("x");
             return roots{x, x};
         },
         "&0 'x' 0 0 \"\"0() null []; *0; "},
        {"the cycle A, B, A",
         [] {
             auto a = make_record("a");
             auto b = make_record("b");
             a->link = b;
             b->link = a;
             return roots{a};
         },
         "&0 'a' 0 0 \"\"0() &1 'b' 0 0 \"\"0() *0 [] []; "},
        {"an object pointing at itself",
         [] {
             auto a = make_example(1);
             static_cast<example&>(*a).self = a;
             return roots{a};
         },
         "&0 A(1 *0); "},
        {"a nested istring",
         [] {
             auto r = make_record("r");
             r->label = tavrenk::_("outer %s %s");
             // This is 2^32 - 1, the largest value of a 32-bit unsigned number. The table of
             // reading failures below covers 2^32, which is refused.
             r->label.number = 4'294'967'295u;
             // Each pair of brackets adds an argument and yields the same istring again, so
             // "first" and "second" become siblings, while the empty istring is nested inside
             // "second".
             r->label[istring(qstring("first"), false)][istring(qstring("second"), true)[istring()]];
             return roots{r};
         },
         "&0 'r' 0 0 \"outer %s %s\"!4294967295(\"first\"0()\"second\"!0(\"\"0())) null []; "},
        {"values of every kind",
         [] {
             // The length 6 is passed because the text begins with a zero byte; built from the
             // literal alone, the string would be empty.
             auto r = make_record(std::string("\0'\"\\\n\xFF", 6));
             r->number = LLONG_MIN;
             r->real = -1e-300;
             auto s = make_record("s");
             s->number = LLONG_MAX;
             s->real = std::numeric_limits<double>::infinity();
             // Mixes a repeated child, a null and the parent itself. With r as 0 and s as 1, the
             // list is described as the full s, null, *1 and *0.
             r->children = {s, nullptr, s, r};
             return roots{r, s, nullptr};
         },
         "&0 '\\X00\\'\"\\\\\\n\\Xff' -9223372036854775808 -1e-300 \"\"0() null "
         "[&1 's' 9223372036854775807 inf \"\"0() null [] null *1 *0 ]; *1; null; "},
        {"shared children and a way back",
         [] {
             auto a = make_record("a");
             auto b = make_record("b");
             auto c = make_record("c");
             a->children = {b, c};
             // c is first met here, below b, and so takes number 2. The second child of a and the
             // second root then both come out as *2, and the link of c leads back to a as *0.
             b->children = {c};
             c->link = a;
             return roots{a, c};
         },
         "&0 'a' 0 0 \"\"0() null [&1 'b' 0 0 \"\"0() null [&2 'c' 0 0 \"\"0() *0 [] ] *2 ]; *2; "},
    };
    for (auto format : both_forms) {
        for (auto const& r : rows) {
            // New services for each row, so that the check for leftover objects is made per graph
            // and a leak is reported close to its cause.
            services s;
            auto const written = r.make();
            // Checks the expected string against the original graph first, so a mismatch after
            // reading points at the round trip and not at the table.
            EXPECT_EQ(describer()(written), r.described) << r.name;
            auto const data = write(written, format);
            // The first byte tells the two forms apart: text opens with a bracket, and compact
            // must not.
            EXPECT_EQ(data[0] == '[', format == serialization_format::text) << r.name;
            EXPECT_EQ(describer()(read(data, written.size())), r.described)
                << r.name << ", " << form_name(format);
        }
    }
}

TEST(serializer, worked_example_through_the_serializer) {
    services s;
    auto a = make_example(1);
    // A self-reference is the smallest graph that needs both an object definition and a back
    // reference in its output.
    static_cast<example&>(*a).self = a;
    EXPECT_EQ(write({a}, serialization_format::text), "[\n"
                                                      "  'graphs',\n"
                                                      "  138,\n"
                                                      "  &0 \"A\"(\n"
                                                      "    :x 1,\n"
                                                      "    :self *0,\n"
                                                      "  ),\n"
                                                      "],\n");
    EXPECT_EQ(write({a}, serialization_format::compact), tvss_test::signature() +
                                                             "\xF3\xA6graphs\x81\x8A\xF6\xA1"
                                                             "A\xB1x\x01\xB4self\xE3\x00\xFF\xFF"s);
    // The output's earlier content stays in front; the bool constructor picks the form too.
    std::string out = "kept";
    serializer compact(out, "t", true);
    compact.finish();
    // Only the start is compared: the four characters of "kept" and then the signature.
    EXPECT_EQ(out.substr(0, 4 + tvss_test::signature().size()), "kept" + tvss_test::signature());
}

TEST(serializer, post_load_once_each_in_the_order_first_met) {
    for (auto format : both_forms) {
        services s;
        auto a = make_record("a");
        auto b = make_record("b");
        auto c = make_record("c");
        auto d = make_record("d");
        // From a the reader follows the link to b, from b to its child d, and only then a's own
        // child c, giving a, b, d, c. The repeated meetings of a, b and d must not add entries.
        a->link = b;
        b->children = {d, a, d};
        a->children = {c, b};
        auto const data = write({a, c, nullptr, d}, format);
        // Cleared just before reading, so the list holds nothing but what this read adds.
        graph_test::post_loaded.clear();
        // Four elements, the null included. The later roots c and d were already read as part of
        // a, so they add no further post-load calls.
        read(data, 4);
        EXPECT_EQ(graph_test::post_loaded, (std::vector<std::string>{"a", "b", "d", "c"}))
            << form_name(format);
    }
}

// A class whose writing fails, and one that is not registered at all.
struct faulty : graph_test::counted {
    using counted::counted;
    // Fails after the class id has been found, so the error arises in the middle of an object.
    void serialize(serializer&) const override { throw std::runtime_error("broken"); }
};
// With this record the class lookup succeeds and the write gets as far as serialize(). Without it
// the test would only repeat the unregistered case.
tavrenk::base_serializable_class const
    faulty_class("faulty", boost::typeindex::stl_type_index::type_id<faulty>(), graph_test::load<faulty>);
// No record names this type, so the search for its class id finds nothing.
struct stranger : graph_test::counted {};

TEST(serializer, a_failed_write_spoils_the_document) {
    for (auto format : both_forms) {
        services s;
        std::string out = "before";
        serializer w(out, "t", format);
        gc_ptr<serializable> const unknown = graph_test::make<stranger>();
        try {
            w.write_object_ptr(unknown);
            // Reached only if the write did not throw. A plain EXPECT_THROW would not let the
            // message be examined as the handler does.
            ADD_FAILURE() << "an unregistered class was written";
        } catch (tavrenk::serialization_error const& e) {
            EXPECT_EQ(
                *boost::get_error_info<tavrenk::error_description_info>(e),
                "Attempt to serialize non-serializable object, class '(anonymous namespace)::stranger'");
        }
        // Catching the first error does not rescue the document: finish() refuses, and the
        // caller's string keeps what it held before.
        EXPECT_THROW(w.finish(), tavrenk::serialization_error);
        EXPECT_EQ(out, "before");

        // The failed object stays counted, so the next one by value is number 1.
        std::string again;
        serializer counted(again, "t", serialization_format::text);
        EXPECT_THROW(counted.write_object_ptr(unknown), tavrenk::serialization_error);
        // Does not throw this time: the object got number 0 in the failed attempt, so it is
        // written as the reference *0 with no class lookup.
        counted.write_object_ptr(unknown);
        counted.write_object_ptr(make_example(3));
        // Looks at the encoder's text directly, because finish() is going to throw and will not
        // deliver it.
        EXPECT_NE(counted.encoder().result().find("  *0,\n  &1 \"A\"(\n"), std::string::npos);
        EXPECT_THROW(counted.finish(), tavrenk::serialization_error);

        std::string third;
        serializer broken(third, "t", format);
        gc_ptr<serializable> const bad = graph_test::make<faulty>();
        // The exception from serialize() arrives with its own type, not turned into a
        // serialization_error.
        EXPECT_THROW(broken.write_object_ptr(bad), std::runtime_error);
        // The log line names the object that failed. It is the sole entry at err, so the refused
        // unregistered objects above logged nothing there.
        EXPECT_EQ(s.lines("err"),
                  (std::vector<std::string>{"Error occurred while serializing object " + bad->to_string()}));
        EXPECT_THROW(broken.finish(), tavrenk::serialization_error);
        EXPECT_EQ(third, "");
    }
}

// What a reading failure carried: the message of a parse_error or an out_of_range.
std::string failure_text(std::function<void()> const& call) {
    // Exceptions of other types pass through and fail the test by themselves. If nothing is
    // thrown, the marker returned at the end shows up in the failed comparison.
    try {
        call();
    } catch (tavrenk::parse_error const& e) {
        return *boost::get_error_info<tavrenk::error_description_info>(e);
    } catch (std::out_of_range const& e) {
        return std::string("out_of_range: ") + e.what();
    }
    return "<nothing thrown>";
}

TEST(serializer, reading_failures_in_both_forms) {
    using encoder = tavrenk::serialization_detail::encoder;
    // Each row writes through the bare encoder, which accepts content the serializer would not
    // produce. Code 32 fits an int and fails at the loader lookup, while 2^31 is one more than the
    // largest int and fails earlier, in the conversion, hence the different message. References 0
    // and -1 both miss because no object has been read yet.
    struct row {
        char const* name;
        std::function<void(encoder&)> write;
        std::function<void(deserializer&)> read;
        std::string expected;
        std::vector<std::string> log; // at err and wrn
    } const rows[] = {
        {"an unknown class id",
         [](encoder& e) { e.begin_object(0, qstring("nobody")), e.end_object(); },
         [](deserializer& d) { d.read_object_ptr(); },
         "invalid class id",
         {"err Invalid class id: 'nobody'"}},
        {"a reference to an object not yet read",
         [](encoder& e) { e.write_object_ref(0); },
         [](deserializer& d) { d.read_object_ptr(); },
         "out_of_range: vector::at out of range",
         {}},
        {"a negative object number",
         [](encoder& e) { e.write_object_ref(-1); },
         [](deserializer& d) { d.read_object_ptr(); },
         "out_of_range: vector::at out of range",
         {}},
        {"object code 3",
         [](encoder& e) { e.write_int(3); },
         [](deserializer& d) { tavrenk::load_object(d); },
         "Invalid object code",
         {}},
        {"object code 32",
         [](encoder& e) { e.write_int(32); },
         [](deserializer& d) { tavrenk::load_object(d); },
         "Invalid object code",
         {}},
        {"object code -1",
         [](encoder& e) { e.write_int(-1); },
         [](deserializer& d) { tavrenk::load_object(d); },
         "Invalid object code",
         {}},
        {"object code 2^31",
         [](encoder& e) { e.write_int(1ll << 31); },
         [](deserializer& d) { tavrenk::load_object(d); },
         "Signed integer out of range for type",
         {}},
        {"an istring number of 2^32",
         [](encoder& e) {
             // Writes the parts of an istring by hand in the order the reader takes them: text,
             // translate flag, number, array of arguments. The number 2^32 is one more than 32
             // bits can hold.
             e.write_string(qstring("x")), e.write_bool(false), e.write_uint(1ull << 32), e.begin_array(),
                 e.end_array();
         },
         [](deserializer& d) {
             istring s;
             d >> s;
         },
         "Unsigned integer out of range for type",
         {}},
    };
    for (auto format : both_forms) {
        for (auto const& r : rows) {
            services s;
            std::string data;
            {
                serializer w(data, "t", format);
                r.write(w.encoder());
                // Finishing has to succeed here: the document is well formed, and only its meaning
                // is wrong, so the failure must come from the read.
                w.finish();
            }
            deserializer d(data, qstring("t"));
            EXPECT_EQ(failure_text([&] { r.read(d); }), r.expected) << r.name << ", " << form_name(format);
            // Gathers all err lines first and then the wrn lines, each with its level in front.
            // The order between the two levels is therefore lost, but a row with no log entries
            // also proves that nothing was logged at either level.
            auto log = s.lines("err");
            for (auto& line : log)
                line = "err " + line;
            for (auto const& line : s.lines("wrn"))
                log.push_back("wrn " + line);
            EXPECT_EQ(log, r.log) << r.name << ", " << form_name(format);
        }
    }
    services s;
    // Empty input already fails in the constructor, before the form could matter, so it stands
    // outside the loop.
    EXPECT_EQ(failure_text([] { deserializer(std::string(), qstring("t")); }),
              "Attempt to read past end of stream.");
}

TEST(serializer, object_loaders_under_codes_0_and_7) {
    for (auto format : both_forms) {
        services s;
        auto const known = make_example(9);
        std::string data;
        {
            serializer w(data, "t", format);
            // Code 7 is followed by a name, which the reader looks up among its static objects.
            // Code 0 is followed by a class id and the object's own members, from which a new
            // object is built.
            w.encoder().write_int(7);
            w << std::string("known");
            w.encoder().write_int(7);
            w << std::string("unknown");
            w.encoder().write_int(0);
            tavrenk::write_class_id(w, known.get());
            known->serialize(w);
            w.finish();
        }
        deserializer d(data, qstring("t"));
        d.add_static_object("known", known);
        // Compares pointers: the loader must hand back the registered object itself, not a copy.
        EXPECT_EQ(tavrenk::load_object(d), known);
        // A name nobody registered gives null and a warning instead of an exception, and reading
        // can go on with the next element.
        EXPECT_EQ(tavrenk::load_object(d), nullptr);
        EXPECT_EQ(s.lines("wrn"), (std::vector<std::string>{"Static object not found: 'unknown'"}));
        // Built outside read_object_ptr, the object takes no number.
        auto const built = tavrenk::load_object(d);
        // ASSERT leaves the test on failure, so the static_cast below is not reached with an
        // object of another class.
        ASSERT_NE(dynamic_cast<example*>(built.get()), nullptr);
        EXPECT_EQ(static_cast<example&>(*built).x, 9);
        d.finish();
    }
}

TEST(serializer, static_objects_by_name) {
    for (auto format : both_forms) {
        services s;
        auto const shared = make_record("shared");
        auto const holder = make_record("holder");
        holder->children = {shared, shared};
        std::string data;
        {
            serializer w(data, "t", format);
            // Has to come before the writes: from then on the object is replaced by its name
            // wherever it is met, both inside holder and as a root.
            w.add_static_object("the shared one", shared);
            w.write_object_ptr(holder);
            w.write_object_ptr(shared);
            w.finish();
        }
        if (format == serialization_format::text) {
            EXPECT_NE(data.find("\"the shared one\",\n"), std::string::npos);
        }
        // A different object under the same name shows that the reader resolves the name through
        // its own list and takes nothing from the writer's object.
        auto const other = make_record("other");
        deserializer with(data, qstring("t"));
        with.add_static_object("the shared one", other);
        auto const read_holder = with.read_object_ptr();
        EXPECT_EQ(static_cast<record&>(*read_holder).children,
                  (std::vector<gc_ptr<serializable>>{other, other}));
        EXPECT_EQ(with.read_object_ptr(), other);

        // Without a registration the children read as null. Unlike code 7 above, this leaves no
        // warning.
        deserializer without(data, qstring("t"));
        EXPECT_EQ(static_cast<record&>(*without.read_object_ptr()).children,
                  (std::vector<gc_ptr<serializable>>{nullptr, nullptr}));
        EXPECT_EQ(s.lines("wrn"), std::vector<std::string>{});
    }
}

TEST(serializer, register_object_fills_only_the_reserved_slot) {
    for (auto format : both_forms) {
        services s;
        auto const a = make_example(1);
        auto const intruder = make_example(2);
        auto const data = write({a, a}, format);
        deserializer d(data, qstring("graphs"));
        // If this call took a slot, the intruder would become number 0, and the second root,
        // written as *0, would resolve to it.
        d.register_object(intruder); // nothing reserved, the list empty
        auto const first = d.read_object_ptr();
        d.register_object(intruder); // nothing reserved: the first object stays
        // The second root is a reference to number 0 and must still lead to the object read first.
        EXPECT_EQ(d.read_object_ptr(), first);
        d.finish();
    }
}

TEST(serializer, deferred_actions_run_after_post_load) {
    services s;
    auto const data = write({make_record("a")}, serialization_format::text);
    std::vector<std::string> order;
    {
        deserializer d(data, qstring("graphs"));
        d.read_object_ptr();
        // The name is fetched when the action runs. Were that before post-load, the list would
        // still be empty and at(0) would throw.
        d.add_deferred_action([&] { order.push_back("first, after " + graph_test::post_loaded.at(0)); });
        d.add_deferred_action([&] { order.push_back("second"); });
        d.finish();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first, after a", "second"}));
    deserializer d(data, qstring("graphs"));
    d.read_object_ptr();
    // An empty function is accepted when added; the error comes when finish() tries to call it.
    d.add_deferred_action({});
    EXPECT_THROW(d.finish(), boost::bad_function_call);
}

// A chain of records, each the link of the one before.
gc_ptr<record> chain(int length) {
    auto first = make_record("0");
    auto last = first;
    for (int i = 1; i < length; ++i) {
        last->link = make_record(std::to_string(i));
        // The link is held as a pointer to the base class, so it is cast back to record for the
        // next step. With length 3 the names run "0", "1", "2", and the first record keeps the
        // others alive.
        last = gc_ptr<record>(static_cast<record*>(last->link.get()));
    }
    return first;
}

istring nested_istring(int depth) {
    istring s(qstring("level"), false);
    // Built from the inside out: each turn wraps the string so far as the only argument of a new
    // one. Depth 1 runs no turn and returns the innermost string, the one with translation off.
    for (int i = 1; i < depth; ++i) {
        istring outer(qstring("level"), true);
        outer[s];
        s = std::move(outer);
    }
    return s;
}

// Takes the pointer by value and moves it along. The objects must all be records and the chain
// must end in null, since a cycle would keep the loop going for ever.
int chain_length(gc_ptr<serializable> p) {
    int n = 0;
    for (; p; p = static_cast<record&>(*p).link)
        ++n;
    return n;
}

// Follows the first argument only, which is enough for strings made by nested_istring().
int istring_depth(istring const& s) {
    return s.arguments.empty() ? 1 : 1 + istring_depth(s.arguments.front());
}

TEST(serializer, nesting_up_to_the_limit) {
    for (auto format : both_forms) {
        services s;
        // The deepest chain allowed: 1000 records, the outermost counted as the first. One more is
        // refused in the next test.
        auto const data = write({chain(1000)}, format);
        EXPECT_EQ(chain_length(read(data, 1).front()), 1000) << form_name(format);

        std::string out;
        serializer w(out, "t", format);
        // Nested strings are held to the same depth, though they are values without object
        // numbers.
        w << nested_istring(1000);
        w.finish();
        deserializer d(out, qstring("t"));
        istring back;
        d >> back;
        EXPECT_EQ(istring_depth(back), 1000);
    }
}

TEST(serializer, nesting_past_the_limit_refused_on_both_sides) {
    for (auto format : both_forms) {
        services s;
        std::string out;
        serializer objects(out, "t", format);
        // Only the 1001st level is too deep, so 1000 objects have been started when the error
        // comes. None of that may reach out, which is why the second serializer can use the same
        // string.
        EXPECT_THROW(objects.write_object_ptr(chain(1001)), tavrenk::serialization_error);
        EXPECT_THROW(objects.finish(), tavrenk::serialization_error);
        serializer strings(out, "t", format);
        EXPECT_THROW(strings << nested_istring(1001), tavrenk::serialization_error);
        EXPECT_THROW(strings.finish(), tavrenk::serialization_error);
        EXPECT_EQ(out, "");

        // The same depths written by hand.
        std::string objects_data;
        serializer raw_objects(objects_data, "t", format);
        auto& e = raw_objects.encoder();
        // Each round leaves its object open with "self" waiting for a value, and the next object
        // becomes that value. The numbers rise from 0 in the order the reader meets the objects.
        // The bare encoder does not limit depth, so this gets past the writer's check.
        for (int i = 0; i < 1001; ++i) {
            e.begin_object(i, qstring("A"));
            e.write_field_name(qstring("x"));
            e.write_int(i);
            e.write_field_name(qstring("self"));
        }
        // Gives the innermost object its "self"; after that the 1001 open objects can be closed
        // one after another.
        e.write_null();
        for (int i = 0; i < 1001; ++i)
            e.end_object();
        raw_objects.finish();
        deserializer d(objects_data, qstring("t"));
        EXPECT_EQ(failure_text([&] { d.read_object_ptr(); }), "Nesting too deep.") << form_name(format);

        std::string strings_data;
        serializer raw_strings(strings_data, "t", format);
        // Each round writes text, flag and number and opens the array of arguments, whose single
        // element is the next level. The last array stays empty, which makes 1001 levels.
        for (int i = 0; i < 1001; ++i) {
            raw_strings << qstring("level") << false;
            raw_strings.encoder().write_uint(0);
            raw_strings.encoder().begin_array();
        }
        for (int i = 0; i < 1001; ++i)
            raw_strings.encoder().end_array();
        raw_strings.finish();
        deserializer ds(strings_data, qstring("t"));
        istring back;
        EXPECT_EQ(failure_text([&] { ds >> back; }), "Nesting too deep.") << form_name(format);
    }
}

} // namespace
