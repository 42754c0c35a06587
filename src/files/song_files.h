#pragma once
#include <cstdint>
#include <span>

#include "files/song_parse.h"

namespace nw {

// Whole-song files as the command line meets them: told apart by what they hold, not by name.
enum class SongFileKind { unknown, nwt, mod };

// NWT by its magic at the start, a module by "M.K." at 1080; unknown for anything else.
SongFileKind detect_song_kind(std::span<const uint8_t> file);

// The most bytes a song or module load needs from a file.
size_t song_file_read_limit();

inline constexpr const char* not_a_song_file = "ERROR: FILE IS NOT A SONG OR AN AMIGA MODULE!";

// The song in a file of either kind (found by content); the reason when it is neither or bad.
SongParse parse_song_file(std::span<const uint8_t> file, Song& song);

}  // namespace nw
