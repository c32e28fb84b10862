#pragma once

namespace tavrenk::project_config {

// Names the project's data folders and resource archive.
inline constexpr char const project_id_string[] = "korvanthine";
// The application name of the user data folder and the terminal title.
inline constexpr char const project_title[] = "Korvanthine";

} // namespace tavrenk::project_config
