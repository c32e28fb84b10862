#pragma once

#include "core/auto_init.hpp"
#include "core/serialization/garbage_collector.hpp"
#include "core/serialization/managed_object.hpp"
#include "support/log_lines.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace serialization_test {

using tavrenk::gc_ptr;

// A managed object with any number of children, counted while it lives.
struct node : tavrenk::managed_object {
    static inline int live = 0;

    node() { ++live; }
    ~node() override { --live; }

    void visit_children(visitor v) override {
        for (auto& c : children)
            v(c);
    }
    void finalize() override {
        if (on_finalize) std::exchange(on_finalize, nullptr)(*this);
        managed_object::finalize();
    }

    std::vector<gc_ptr<node>> children;
    std::function<void(node&)> on_finalize; // runs once
};

// A new node handed to the collector, as a factory would make it.
inline gc_ptr<node> make_tracked() {
    auto* n = new node;
    gc_ptr<node> p(n);
    n->start_tracking();
    return p;
}

inline void link(gc_ptr<node> const& from, gc_ptr<node> const& to) {
    from->children.push_back(to);
}

// The engine's services running, with the log recorded from before their start to after their end.
struct running_services {
    test_support::log_recorder log;
    std::optional<tavrenk::auto_initializer> services{std::in_place};

    void stop() { services.reset(); }
    tavrenk::garbage_collector& collector() const { return *tavrenk::garbage_collector_service.get(); }
    std::vector<std::string> lines(std::string const& level) const {
        return test_support::lines_at(log, level);
    }
};

} // namespace serialization_test
