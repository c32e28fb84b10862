#include "core/auto_init.hpp"

#include "core/log.hpp"

namespace tavrenk {
namespace {

// Constant-initialised, so registrations made by any module's static constructors find them ready.
constinit auto_init* pending_auto_inits = nullptr;
constinit auto_init* initialized_auto_inits = nullptr;

} // namespace

auto_init::auto_init(char const* name, int priority) : priority(priority), name(name) {
    auto** link = &pending_auto_inits;
    while (*link && (*link)->priority < priority)
        link = &(*link)->next;
    next = *link;
    *link = this;
}

// Moves each registration to the head of the other list once its step has returned, so that
// a failing step leaves its registration where it was.
void auto_initializer::run_each(auto_init*& from, auto_init*& to, char const* message,
                                void (auto_init::*step)()) {
    while (auto* r = from) {
        if (r->name) log(log_level::nfo, message, r->name);
        (r->*step)();
        from = r->next;
        r->next = to;
        to = r;
    }
}

auto_initializer::auto_initializer() {
    run_each(pending_auto_inits, initialized_auto_inits, "Initializing %s...", &auto_init::init);
    log(log_level::nfo, std::string("All systems initialized.\n"));
}

auto_initializer::~auto_initializer() {
    run_each(initialized_auto_inits, pending_auto_inits, "Uninitializing %s...", &auto_init::deinit);
    log(log_level::nfo, std::string("All systems shut down.\n"));
}

} // namespace tavrenk
