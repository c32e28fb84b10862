#pragma once

// The intern table behind qstring; used only inside the engine foundation.

#include "core/qstring.hpp"

#include <boost/container/vector.hpp>
#include <boost/unordered_map.hpp>

namespace tavrenk {

struct qstring_registry {
    boost::unordered_multimap<std::uint32_t, qstring_impl*> table;
    boost::container::vector<qstring> static_strings;
    std::uint32_t next_serial = 0;
};

qstring_registry& get_qstring_registry();
qstring intern_qstring(qstring_registry& registry, std::string const& text);
void init_static_strings(qstring_registry& registry);

} // namespace tavrenk
