/*
 * Finds the settings file and reads or writes it whole. A write goes to a ".new" file beside the
 * target and is renamed over it only after the text was written and flushed without error.
 * Failures come back as text in the caller's `error` string.
 */
#include "platform/host/config_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace nw {

namespace fs = std::filesystem;

fs::path settings_file_path(const char* xdg_config_home, const char* home) {
  fs::path base;
  // A relative XDG value is passed over for the home folder, not joined to the current directory.
  if (xdg_config_home != nullptr && *xdg_config_home != '\0' && fs::path(xdg_config_home).is_absolute())
    base = xdg_config_home;
  else if (home != nullptr && *home != '\0')
    base = fs::path(home) / ".config";
  else
    return {};
  return base / "notewright" / "notewright.conf";
}

std::optional<std::string> read_text_file(const fs::path& path, std::string& error) {
  error.clear();
  std::error_code ec;
  // A failed existence check counts as a missing file: nothing, with `error` left empty.
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "read error";
    return std::nullopt;
  }
  return text;
}

bool write_text_file(const fs::path& path, const std::string& text, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  fs::path fresh = path;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      error = std::strerror(errno);
      // The partial ".new" file goes, so no stray file is left beside the settings.
      fs::remove(fresh, ec);
      return false;
    }
  }
  fs::rename(fresh, path, ec);
  if (ec) {
    error = ec.message();
    fs::remove(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace nw
