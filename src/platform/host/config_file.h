#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace nw {

// Where a desktop program keeps its settings: $XDG_CONFIG_HOME/notewright/notewright.conf, or
// ~/.config/notewright/notewright.conf when that variable is unset, empty or not an absolute
// path. Empty when there is no home either. The variables are handed in, so a test never meets
// the user's own file.
std::filesystem::path settings_file_path(const char* xdg_config_home, const char* home);

// The whole file; nothing (and `error` empty) when it does not exist, nothing with `error` set
// when it cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& path, std::string& error);

// Writes the file whole, making its folders: a new file beside it, then renamed over it, so a
// crash leaves the old settings or the new, never half. False with `error` when it cannot.
bool write_text_file(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace nw
