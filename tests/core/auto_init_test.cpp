/*
 * Runs sets of start-up services in child processes and checks the order in which they start and
 * stop, both from the steps they record and from the log. Creating a probe registers it,
 * constructing an auto_initializer starts what is pending, and its destructor stops what runs.
 * Steps collect in the global trace, which report joins with the matching log lines into the one
 * string a child hands back.
 */
#include "core/auto_init.hpp"

#include "support/log_recorder.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using test_support::run_in_child;

namespace {

std::string trace;

// Records its steps in the trace; init throws while failing is set.
struct probe : tavrenk::auto_init {
    probe(char const* name, int priority, std::string tag) : auto_init(name, priority), tag(std::move(tag)) {}
    void init() override {
        if (failing) throw std::runtime_error("cannot start " + tag);
        trace += "+" + tag;
    }
    void deinit() override { trace += "-" + tag; }
    std::string tag;
    bool failing = false;
};

// Shows through its constructor and destructor when auto_init_ptr creates and destroys the object
// it holds.
struct service {
    service() { trace += "+T"; }
    ~service() { trace += "-T"; }
};

// The trace and the auto-init log lines, one per line.
std::string report(test_support::log_recorder const& rec) {
    // The filter leaves out the capital so that it matches both "Initializing" and
    // "Uninitializing".
    std::string out = trace;
    for (auto const& m : rec.messages)
        if (m.find("nitializing") != std::string::npos || m.find("All systems") != std::string::npos)
            out += "\n" + m;
    return out;
}

} // namespace

// Registrations are never destroyed while linked, so the children leak them on purpose.
TEST(auto_init, priority_order_reverse_tear_down_and_restart) {
    auto const out = run_in_child([] {
        test_support::log_recorder rec;
        new probe("A", 2, "A");
        new probe("B", 1, "B");
        new probe("C", 2, "C");
        new probe(nullptr, 3, "N");
        auto* ptr = new tavrenk::auto_init_ptr<service>("T", 4);
        // The second round shows that services can start again after being stopped. Within a round
        // the pointer must hold an object; after the loop it must be empty, or " leaked" ends the
        // trace.
        for (int round = 0; round < 2; ++round) {
            tavrenk::auto_initializer ai;
            trace += ptr->get() ? "|" : "|no object|";
        }
        trace += ptr->get() ? " leaked" : "";
        return report(rec);
    });
    // The object model's services, registered by the engine itself, take their places by priority.
    std::string const round = "\nnfo Initializing B..."
                              "\nnfo Initializing garbage collector..."
                              "\nnfo Initializing C..."
                              "\nnfo Initializing A..."
                              "\nnfo Initializing serializer..."
                              "\nnfo Initializing T..."
                              "\nnfo All systems initialized.\n"
                              "\nnfo Uninitializing T..."
                              "\nnfo Uninitializing serializer..."
                              "\nnfo Uninitializing A..."
                              "\nnfo Uninitializing C..."
                              "\nnfo Uninitializing garbage collector..."
                              "\nnfo Uninitializing B..."
                              "\nnfo All systems shut down.\n";
    // Lower priorities start first. A and C share priority 2, and C, registered later, goes ahead
    // of A. N starts and stops like the others but has no log line, as its name is null.
    EXPECT_EQ(out, "+B+C+A+N+T|-T-N-A-C-B+B+C+A+N+T|-T-N-A-C-B" + round + round);
}

TEST(auto_init, failing_start_leaves_later_services_pending) {
    auto const out = run_in_child([] {
        test_support::log_recorder rec;
        new probe("A", 1, "A");
        auto* b = new probe("B", 2, "B");
        new probe("C", 3, "C");
        // Set after registration, which is early enough because init runs only when an
        // auto_initializer is constructed.
        b->failing = true;
        try {
            // The constructor throws, so the language runs no destructor for ai and nothing is
            // stopped here.
            tavrenk::auto_initializer ai;
            trace += "!no throw";
        } catch (std::runtime_error const& e) {
            trace += std::string("!") + e.what();
        }
        // A stays started without being stopped; the next run starts from B and stops all.
        b->failing = false;
        {
            tavrenk::auto_initializer ai;
            trace += "|";
        }
        return report(rec);
    });
    // A is logged as starting once but B twice, as the line for B is written before its init
    // throws. The second run doesn't start A again, yet it stops A last.
    EXPECT_EQ(out, "+A!cannot start B+B+C|-C-B-A"
                   "\nnfo Initializing A..."
                   "\nnfo Initializing garbage collector..."
                   "\nnfo Initializing B..."
                   "\nnfo Initializing B..."
                   "\nnfo Initializing serializer..."
                   "\nnfo Initializing C..."
                   "\nnfo All systems initialized.\n"
                   "\nnfo Uninitializing C..."
                   "\nnfo Uninitializing serializer..."
                   "\nnfo Uninitializing B..."
                   "\nnfo Uninitializing garbage collector..."
                   "\nnfo Uninitializing A..."
                   "\nnfo All systems shut down.\n");
}
