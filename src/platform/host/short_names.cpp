#include "platform/host/short_names.h"

#include <dirent.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "platform/letters.h"

namespace nw {
namespace {

// The characters a DOS file name may hold besides letters and digits.
bool dos_name_character(char c) {
  const char u = upper_case(c);
  if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Spaces and dots go, characters DOS would refuse become "_".
std::string usable_characters(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    out += dos_name_character(c) ? upper_case(c) : '_';
  }
  return out;
}

struct AliasParts {
  std::string base;  // all usable characters of the name before the last dot
  std::string extension;  // at most 3
};

AliasParts alias_parts(std::string_view host_name) {
  // Leading dots are not an extension: ".config" is a name without one.
  const size_t start = host_name.find_first_not_of('.');
  const std::string_view name = start == std::string_view::npos ? std::string_view() : host_name.substr(start);
  const size_t dot = name.rfind('.');
  AliasParts parts;
  if (dot == std::string_view::npos) {
    parts.base = usable_characters(name);
  } else {
    parts.base = usable_characters(name.substr(0, dot));
    parts.extension = usable_characters(name.substr(dot + 1)).substr(0, 3);
  }
  if (parts.base.empty()) parts.base = "_";
  return parts;
}

std::string alias(const AliasParts& parts, int number) {
  const std::string tail = "~" + std::to_string(number);
  std::string name = parts.base.substr(0, 8 - std::min<size_t>(tail.size(), 8)) + tail;
  if (!parts.extension.empty()) name += "." + parts.extension;
  return name;
}

}  // namespace

bool fits_short_name(std::string_view host_name) {
  if (host_name == "." || host_name == "..") return true;
  const size_t dot = host_name.find('.');
  const std::string_view base = host_name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : host_name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;  // "NAME." is not a host name DOS could show
  return std::all_of(base.begin(), base.end(), dos_name_character) &&
         std::all_of(extension.begin(), extension.end(), dos_name_character);
}

std::vector<std::string> short_names(const std::vector<std::string>& host_names) {
  std::vector<size_t> order(host_names.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return host_names[a] < host_names[b]; });

  std::vector<std::string> result(host_names.size());
  std::set<std::string> taken;
  std::vector<size_t> needing_alias;
  // Names that fit keep themselves; of two that differ only in case the first in order does.
  for (size_t i : order) {
    if (fits_short_name(host_names[i]) && taken.insert(upper_case(host_names[i])).second)
      result[i] = upper_case(host_names[i]);
    else
      needing_alias.push_back(i);
  }
  // Numbers only grow for one base and extension, so each search resumes where the last ended.
  std::map<std::string, int> next_number;
  for (size_t i : needing_alias) {
    const AliasParts parts = alias_parts(host_names[i]);
    int& number = next_number.try_emplace(parts.base + "." + parts.extension, 1).first->second;
    while (!taken.insert(alias(parts, number)).second) ++number;
    result[i] = alias(parts, number);
  }
  return result;
}

std::vector<std::string> folder_entry_names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  return names;
}

std::string host_name_for_short_name(const std::string& folder, std::string_view short_name) {
  const std::vector<std::string> names = folder_entry_names(folder);
  const std::vector<std::string> shorts = short_names(names);
  const std::string wanted = upper_case(short_name);
  for (size_t i = 0; i < names.size(); ++i)
    if (shorts[i] == wanted) return names[i];
  return {};
}

}  // namespace nw
