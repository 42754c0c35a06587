#pragma once
#include <string_view>

namespace nw {

// What the song, track and module files say about themselves, and what the program says about them.
inline constexpr std::string_view author_tag = "[ZEPH-LUMA]";  // the last 11 bytes of NWT and TRK files
inline constexpr std::string_view not_a_good_format = "ERROR: FILE IS NOT A GOOD NOTEWRIGHT FORMAT!";
inline constexpr std::string_view file_too_short = "ERROR: FILE IS TOO SHORT, NOTHING LOADED!";
inline constexpr std::string_view no_song_in_memory = "ERROR: NO SONG IN MEMORY!";

}  // namespace nw
