#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "song/buffer.h"

namespace nw {

class DosFiles;

// The FILES BOX listing: 11-byte records from the start of ScratchBuffer, the 8 characters of the
// name and the 3 of the extension, each padded with spaces. Directories first, then plain files.
namespace listing {
inline constexpr int record_size = 11;
// The most records the dialog keeps: as many as ScratchBuffer holds whole. (A 5958th record would
// run 2 bytes past the end and wrap over the first record's name.)
inline constexpr int capacity = 65536 / 11;
static_assert(capacity * record_size <= 65536);
inline constexpr int directory_attribute = 16;
inline constexpr int archive_attribute = 32;  // plain files: read-only ones too, never hidden ones
}  // namespace listing

// A DOS wildcard ("*.MOD", "*.*", "SONG?.NWT") against an 8.3 name, ignoring case. The name and the
// extension are matched apart, as DOS did; "*" stands for any run of characters, "?" for one.
bool matches_mask(std::string_view short_name, std::string_view mask);

// Writes the name as a record: split at its first ".", the part before into the name (8), the
// rest into the extension (3). "." gives an empty name and extension, ".." the extension ".".
void write_record(Buffer& buffer, uint16_t offset, std::string_view short_name);

// What a row shows: the 8 name characters, ".", the 3 extension characters, spaces included.
std::string record_row_text(const Buffer& buffer, uint16_t offset);

// The name a click on the record builds: the name without trailing spaces, ".", the extension, and
// the whole without trailing spaces ("SONG.MOD", "SONGS." for a directory, "..").
std::string record_name(const Buffer& buffer, uint16_t offset);

// Writes at `offset` the records of the current directory's entries that the pattern matches:
// with the directory attribute the directories ("." and ".." included, hidden ones left out),
// otherwise the plain files that are not hidden. Each kind comes sorted by name. At most
// min(max_records, capacity) records; returns how many were written (0 when nothing matched).
int list_directory(DosFiles& files, Buffer& buffer, const std::string& pattern, int attribute, uint16_t offset,
                   int max_records);

}  // namespace nw
