#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace test_support {

// Mesa unloads its driver when SDL shuts down, and the leak checker then takes the driver's own
// allocations for leaks. Keeping the driver loaded leaves them reachable. Call with a context current.
inline void pin_gl_driver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (std::string_view(info->dlpi_name).ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace test_support
