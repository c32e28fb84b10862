// Brings up the engine foundation and reports what it found; the game's entry replaces it.
#include "core/log.hpp"
#include "core/qstring.hpp"

int main() {
    tavrenk::qstring const last(1114);
    tavrenk::log_info("Engine foundation up; last static string is %s (serial %s).", last, last.serial());
    tavrenk::log(tavrenk::log_level::nfo, std::string("All systems initialized."));
    return 0;
}
