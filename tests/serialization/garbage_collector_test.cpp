/*
 * Runs the garbage collector on small graphs of nodes and checks what is freed, what survives and
 * what is logged. Most of the work is in a table of cases: each one gets freshly started services,
 * acts on the collector, and returns its observations as a text that is compared with the expected
 * one. The count of live nodes is shared by all cases, so it has to be back at 0 after the
 * services have stopped.
 */
#include "common.hpp"

#include "core/serialization/garbage_collector.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

using namespace serialization_test;
using tavrenk::managed_object;

namespace {

// Has to stay above edge_cases: the expected texts there use it during static initialization,
// which follows the order of definition within a source file.
std::string const node_type = typeid(node).name();

// Addresses vary from run to run.
std::string without_addresses(std::string const& text) {
    return std::regex_replace(text, std::regex("0x[0-9a-f]+"), "@");
}

// One line per entry without a final newline; no entries give an empty string, as the shut-down
// case expects after "err: ".
std::string joined(std::vector<std::string> const& lines) {
    std::string out;
    for (auto const& l : lines)
        out += (out.empty() ? "" : "\n") + without_addresses(l);
    return out;
}

std::vector<std::string> collections(running_services const& s) {
    std::vector<std::string> found;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    for (auto const& l : s.lines("nfo"))
        if (l.rfind("Collecting garbage", 0) == 0) found.push_back(l);
    return found;
}

// When b goes out of scope, each node is held by the other and a also by the result. A caller that
// drops the result leaves two unreachable nodes with a reference count of 1 each, which only the
// collector can free.
gc_ptr<node> make_cycle() {
    auto a = make_tracked(), b = make_tracked();
    link(a, b);
    link(b, a);
    return a;
}

std::string yes(bool b) {
    return b ? "true" : "false";
}

// Destroyed with the object that holds it, whichever way it goes.
struct destruction_count {
    int& count;
    ~destruction_count() { ++count; }
};

// Makes two pointers to itself, then fails.
struct failing_object : managed_object {
    // The counter member is complete before the body runs, so the throw destroys it although the
    // object's own destructor does not run. The throw depends on a count of 3, the two pointers
    // and one that is there during construction; with another count the object would live on and
    // the case would return "dangling".
    failing_object(gc_ptr<managed_object>& p1, gc_ptr<managed_object>& p2, int& destroyed)
        : counter{destroyed} {
        p1 = gc_ptr<managed_object>(this);
        p2 = p1;
        if (get_ref_count() == 3) throw std::runtime_error("construction failed");
    }
    destruction_count counter;
};

struct edge_case {
    char const* name;
    std::function<std::string(running_services&)> run;
    std::string expected;
};

// Each case starts with an empty log and no nodes.
edge_case const edge_cases[] = {
    {"a cycle without outside pointers is collected once",
     [](running_services& s) {
         // The result is dropped at once, yet both nodes stay alive until the collection.
         make_cycle();
         int const before = node::live;
         bool const first = s.collector().collect_generation(3);
         int const after = node::live;
         return std::to_string(before) + " " + yes(first) + " " + std::to_string(after) + " " +
                yes(s.collector().collect_generation(3));
     },
     "2 true 0 false"},
    {"a cycle with an outside pointer survives and moves to older generations",
     [](running_services& s) {
         // A survivor moves up one generation each time, and a collection takes in the younger
         // generations too, so the request for generation 3 finds both nodes. An object that came
         // through a collection shows -2 as its gc_refs.
         auto a = make_cycle();
         std::string out = yes(s.collector().collect_generation(0));
         s.collector().collect_generation(0); // generation 0 is empty now
         s.collector().collect_generation(1);
         out += " " + yes(s.collector().collect_generation(3));
         s.collector().collect_generation(3); // survivors stay in generation 3
         out += " " + std::to_string(a->get_gc_refs()) + " " + std::to_string(a->children[0]->get_gc_refs());
         out += " live " + std::to_string(node::live) + "\n" + joined(collections(s));
         return out;
     },
     "false false -2 -2 live 2\n"
     "Collecting garbage, generation 0, 2 objects.\n"
     "Collecting garbage, generation 0, 0 objects.\n"
     "Collecting garbage, generation 1, 2 objects.\n"
     "Collecting garbage, generation 3, 2 objects.\n"
     "Collecting garbage, generation 3, 2 objects."},
    {"every 512th tracked object collects generation 0, every sixteenth time with generation 1",
     [](running_services& s) {
         std::vector<gc_ptr<node>> keep;
         std::string out;
         // Keeping all the nodes means that nothing is freed and the counts add up: the sixteenth
         // collection covers 15 * 512 = 7680 survivors in generation 1 and 512 new nodes, 8192
         // together.
         for (std::size_t seen = 0; keep.size() < 16 * 512;) {
             keep.push_back(make_tracked());
             auto const lines = collections(s);
             if (lines.size() == seen) continue;
             out += "#" + std::to_string(keep.size()) + " " + lines.back() + "\n";
             seen = lines.size();
         }
         return out;
     },
     [] {
         std::string out;
         for (int k = 1; k < 16; ++k)
             out += "#" + std::to_string(512 * k) + " Collecting garbage, generation 0, 512 objects.\n";
         return out + "#8192 Collecting garbage, generation 1, 8192 objects.\n";
     }()},
    {"a collection started by a finalizer does nothing",
     [](running_services& s) {
         std::string inner;
         auto a = make_cycle();
         // Both nodes are still alive inside the finalizer, so finalizers run before anything is
         // destroyed. The nested call returns false and logs no line.
         a->on_finalize = [&](node&) {
             inner = yes(s.collector().collect_generation(3)) + " live " + std::to_string(node::live);
         };
         a = nullptr;
         bool const outer = s.collector().collect_generation(3);
         return inner + ", " + yes(outer) + " live " + std::to_string(node::live) + "\n" +
                joined(collections(s));
     },
     "false live 2, true live 0\n"
     "Collecting garbage, generation 3, 2 objects."},
    {"an object that a finalizer stores again lives on",
     [](running_services& s) {
         gc_ptr<node> keeper;
         auto a = make_tracked();
         a->on_finalize = [&](node& n) { keeper = gc_ptr<node>(&n); };
         // This drops the last pointer, so the finalizer runs here, without a collection, and
         // stores the node in keeper.
         a = nullptr;
         std::string out = joined(s.lines("wrn")) + "\nlive " + std::to_string(node::live);
         // The finalizer was cleared by its first run, so this time the node really goes.
         keeper = nullptr;
         return out + " then " + std::to_string(node::live);
     },
     "Object ressurected in finalize function: @ of type " + node_type + "\nlive 1 then 0"},
    {"an untracked object destroyed during its construction clears the pointers to it",
     [](running_services&) {
         gc_ptr<managed_object> p1, p2;
         int destroyed = 0;
         try {
             new failing_object(p1, p2, destroyed);
         } catch (std::runtime_error const&) {
         }
         return std::string(p1 || p2 ? "dangling" : "both null") + ", destroyed " + std::to_string(destroyed);
     },
     "both null, destroyed 1"},
    {"shut-down with nothing alive reports nothing",
     [](running_services& s) {
         // Shut-down repeats the collection until one frees nothing, hence the second line with 0
         // objects.
         make_cycle();
         s.stop();
         return joined(collections(s)) + "\nerr: " + joined(s.lines("err"));
     },
     "Collecting garbage, generation 3, 2 objects.\n"
     "Collecting garbage, generation 3, 0 objects.\n"
     "err: "},
    {"shut-down collects sixteen times at most and reports what is left",
     [](running_services& s) {
         // Plain pointers, which add no reference and so leave the reported ref_count at 1.
         std::pair<node*, node*> last{};
         // Each finalized cycle leaves a new one with the same finalizer, so no collection is the
         // last by itself and the limit of sixteen has to end it.
         std::function<void(node&)> recreate = [&](node&) {
             auto a = make_cycle();
             a->on_finalize = recreate;
             last = {a.get(), a->children[0].get()};
         };
         make_cycle()->on_finalize = recreate;
         s.stop();
         std::string const out =
             std::to_string(collections(s).size()) + " collections\n" + joined(s.lines("err"));
         // The survivors outlive the collector; break their cycle by hand.
         last.first->on_finalize = nullptr;
         // This frees the second node, which held the last pointer to the first. With its
         // finalizer still set, the first would make another cycle.
         tavrenk::clear_gc_ptr(last.first->children[0]);
         return out;
     },
     "16 collections\n"
     "Uncollected object: @ of type " +
         node_type +
         " (ref_count = 1)\n"
         "Uncollected object: @ of type " +
         node_type + " (ref_count = 1)"},
};

} // namespace

TEST(garbage_collector, edge_cases) {
    for (auto const& c : edge_cases) {
        std::string out;
        {
            running_services s;
            out = c.run(s);
        }
        // Checked after the services are gone, so that nodes freed by the shut-down count as
        // freed.
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(node::live, 0) << c.name;
    }
}

// An object that reports one pointer twice throws the counts off; each later collection says so,
// goes on, and frees nothing that is still reachable.
TEST(garbage_collector, a_miscounted_object_is_reported_and_kept) {
    struct visits_twice : node {
        void visit_children(visitor v) override {
            node::visit_children(v);
            node::visit_children(v);
        }
    };
    // Declared before p, so that p lets go of the nodes while the collector still runs.
    running_services s;
    auto* parent = new visits_twice;
    gc_ptr<node> p(parent);
    parent->start_tracking();
    parent->children.push_back(make_tracked());
    EXPECT_FALSE(s.collector().collect_generation(0));
    // The child has one reference but is reported twice: 1 - 2 = -1, where a properly counted
    // survivor shows -2.
    EXPECT_EQ(parent->children[0]->get_gc_refs(), -1);
    EXPECT_FALSE(s.collector().collect_generation(1));
    // The report appears once: the first collection leaves the wrong count behind and the second
    // one finds it.
    EXPECT_EQ(without_addresses(joined(s.lines("crt"))),
              "Object in garbage collector not marked reachable:\n  @ of type " + node_type +
                  ", ref_count 1, gc_refs -1.\n");
    EXPECT_EQ(node::live, 2);
}
