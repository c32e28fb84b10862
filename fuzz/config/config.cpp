/*
 * Feeds arbitrary bytes to the configuration reader as text and checks that the saved and current
 * values of three global variables, two bool and one int, agree afterwards.
 */
#include "core/config.hpp"
#include "support/fuzz_target.hpp"

#include <sstream>

namespace {

tavrenk::config_var<bool> full_screen("full_screen", true);
tavrenk::config_var<bool> sound("sound", true);
tavrenk::config_var<int> next_preview("next_preview", 0);

template <class T> void reset(tavrenk::config_var<T>& v) {
    v.saved = v.current = v.initial;
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    return {{"defaults", "full_screen=1\nnext_preview=0\nsound=1\n"},
            {"windows", "full_screen=0\r\nnext_preview=-2147483648\r\nsound=+001\r\n"},
            {"odd", " sound=0\nremark\nsound=yes\nnext_preview=7=8\n\nfull_screen=-0"}};
}

// Unreadable lines are warned about and skipped, so nothing may escape.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // The variables outlive a run, so a value left by an earlier input would make the outcome
    // depend on the order of inputs.
    reset(full_screen);
    reset(sound);
    reset(next_preview);
    std::istringstream text(fuzz::bytes_of(data, size));
    tavrenk::apply_configuration(text);
    // This also holds for an input that sets nothing, as the resets made both values equal.
    fuzz::check(full_screen.saved == full_screen.current && sound.saved == sound.current &&
                    next_preview.saved == next_preview.current,
                "the file sets the saved and the current value together");
    return 0;
}
