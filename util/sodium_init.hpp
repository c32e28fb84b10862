#pragma once

namespace tavrenk::detail {

// Starts libsodium once per process so that it picks its fastest code paths and its random source.
void init_sodium();

} // namespace tavrenk::detail
