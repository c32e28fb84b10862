/*
 * Runs sodium_init in a static's initialiser, so concurrent first callers wait and a throw lets a
 * later call retry.
 */
#include "util/sodium_init.hpp"

#include "core/exception.hpp"

#include <sodium.h>

namespace tavrenk::detail {

void init_sodium() {
    static bool const ready = [] {
        if (sodium_init() < 0) BOOST_THROW_EXCEPTION(error("libsodium could not be initialised"));
        return true;
    }();
    (void)ready;
}

} // namespace tavrenk::detail
