/*
 * Builds the file dialog's listing. list_directory filters the host's directory entries by kind,
 * by hidden state and by a DOS mask, then sorts them. It writes each short name into a Buffer as
 * an 11-byte record padded with spaces, the records back to back from the given offset.
 * matches_mask splits both the name and the mask at the first dot and matches the two halves apart
 * with a recursive wildcard matcher. record_row_text and record_name read a record back: the first
 * gives the text a row shows, the second the name a selection yields.
 */
#include "files/file_dialog_listing.h"

#include <algorithm>
#include <vector>

#include "platform/dos_files.h"
#include "platform/letters.h"

namespace nw {
namespace {

// A "*" tries every split of the rest of the text, the empty one included, so "*" alone matches
// anything. A "?" takes exactly one character, and other characters compare after upper_case.
// Example: with "SONG?" against "SONG1", the four letters match, "?" takes "1", and both sides end
// empty, giving true.
bool glob(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip)
      if (glob(text.substr(skip), pattern.substr(1))) return true;
    return false;
  }
  // The text has run out while the pattern still wants a character other than "*", so there is no
  // match.
  if (text.empty()) return false;
  if (pattern.front() != '?' && upper_case(pattern.front()) != upper_case(text.front())) return false;
  return glob(text.substr(1), pattern.substr(1));
}

// Name and extension of an 8.3 name or mask, split at the first dot.
std::pair<std::string_view, std::string_view> split_name(std::string_view name) {
  // Only the first dot splits. "A.B.C" gives the name "A" and the extension "B.C"; ".." gives an
  // empty name and the extension ".".
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Any leading dot counts as hidden, so "." and ".." count too; list_directory treats those two
// apart.
bool hidden(const DirEntry& entry) { return !entry.name.empty() && entry.name.front() == '.'; }

std::string trailing_spaces_removed(std::string text) {
  // When the text is all spaces, find_last_not_of gives npos. npos + 1 wraps to 0, so the whole
  // string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string record_part(const Buffer& buffer, uint16_t offset, int start, int length) {
  std::string part;
  // The sum is cut to uint16_t, so a record that starts near the end of the buffer continues at
  // its start.
  for (int i = 0; i < length; ++i) part += static_cast<char>(buffer.at(static_cast<uint16_t>(offset + start + i)));
  return part;
}

}  // namespace

bool matches_mask(std::string_view short_name, std::string_view mask) {
  const auto [name, extension] = split_name(short_name);
  const auto [name_mask, extension_mask] = split_name(mask);
  // Both halves must match. The mask "*" has an empty extension mask, so it matches "README" but
  // not "SONG.MOD". "*.*" matches both, since "*" accepts an empty extension.
  return glob(name, name_mask) && glob(extension, extension_mask);
}

void write_record(Buffer& buffer, uint16_t offset, std::string_view short_name) {
  // The whole record is blanked first, so a short name leaves spaces rather than the old bytes.
  for (int i = 0; i < listing::record_size; ++i) buffer.at(static_cast<uint16_t>(offset + i)) = ' ';
  const auto [name, extension] = split_name(short_name);
  // Longer parts are cut: "LONGFILENAME.TEXT" is stored as "LONGFILE" and "TEX".
  for (size_t i = 0; i < name.size() && i < 8; ++i) buffer.at(static_cast<uint16_t>(offset + i)) = upper_case(name[i]);
  for (size_t i = 0; i < extension.size() && i < 3; ++i)
    buffer.at(static_cast<uint16_t>(offset + 8 + i)) = upper_case(extension[i]);
}

std::string record_row_text(const Buffer& buffer, uint16_t offset) {
  return record_part(buffer, offset, 0, 8) + "." + record_part(buffer, offset, 8, 3);
}

std::string record_name(const Buffer& buffer, uint16_t offset) {
  // The inner trim drops the name's padding and the outer one the extension's. The record "SONG"
  // plus 4 spaces plus 3 spaces gives "SONG." plus spaces, then "SONG.". A record written from
  // ".." gives "" + "." + "." plus 2 spaces, which becomes "..".
  return trailing_spaces_removed(trailing_spaces_removed(record_part(buffer, offset, 0, 8)) + "." +
                                 record_part(buffer, offset, 8, 3));
}

int list_directory(DosFiles& files, Buffer& buffer, const std::string& pattern, int attribute, uint16_t offset,
                   int max_records) {
  // Any other attribute value lists regular files.
  const bool directories = attribute == listing::directory_attribute;
  std::vector<const DirEntry*> taken;
  const std::vector<DirEntry> entries = files.list_directory();
  for (const DirEntry& entry : entries) {
    if (directories) {
      // DOS gave "." and ".." the plain directory attribute; other hidden folders had more bits.
      const bool dots = entry.name == "." || entry.name == "..";
      if (!entry.directory || (hidden(entry) && !dots)) continue;
      // "." and ".." skip the mask, so they are listed whatever the pattern.
      if (!dots && !matches_mask(entry.short_name, pattern)) continue;
    } else {
      if (!entry.regular || hidden(entry) || !matches_mask(entry.short_name, pattern)) continue;
    }
    // These pointers point into entries, which lives until the records are written.
    taken.push_back(&entry);
  }
  // The host returns entries in no useful order; the user reads them by name, "." and ".." on top.
  const auto rank = [](const DirEntry* e) { return e->name == "." ? 0 : e->name == ".." ? 1 : 2; };
  std::sort(taken.begin(), taken.end(), [&](const DirEntry* a, const DirEntry* b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    // Equal short names fall back to the long name, so the order does not depend on the host.
    return a->short_name != b->short_name ? a->short_name < b->short_name : a->name < b->name;
  });
  // A negative max_records gives 0 records.
  const int limit = std::clamp(max_records, 0, listing::capacity);
  // The cut comes after sorting, so the names that sort last are the ones dropped.
  const int count = std::min(static_cast<int>(taken.size()), limit);
  for (int i = 0; i < count; ++i)
    write_record(buffer, static_cast<uint16_t>(offset + listing::record_size * i), taken[static_cast<size_t>(i)]->short_name);
  return count;
}

}  // namespace nw
