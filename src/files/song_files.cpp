/*
 * Tells song files apart by their bytes and hands each to its parser. NWT magic is checked before
 * the module test, so a file passing both loads as NWT. Anything else gets not_a_song_file, with
 * loaded false and the song untouched.
 */
#include "files/song_files.h"

#include <algorithm>

#include "files/mod_format.h"
#include "files/module_samples.h"
#include "files/nwt_format.h"

namespace nw {

SongFileKind detect_song_kind(std::span<const uint8_t> file) {
  if (file.size() >= nwt_magic.size() && std::equal(nwt_magic.begin(), nwt_magic.end(), file.begin()))
    return SongFileKind::nwt;
  if (is_amiga_module(file)) return SongFileKind::mod;
  return SongFileKind::unknown;
}

// The larger of the two limits, so reading this many bytes serves either kind.
size_t song_file_read_limit() { return std::max(nwt_max_file_size, module_file_read_limit); }

SongParse parse_song_file(std::span<const uint8_t> file, Song& song) {
  switch (detect_song_kind(file)) {
    case SongFileKind::nwt: return parse_nwt(file, song);
    case SongFileKind::mod: return parse_module(file, song);
    case SongFileKind::unknown: break;
  }
  SongParse result;
  result.status = not_a_song_file;
  return result;
}

}  // namespace nw
