#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "song/song.h"

namespace nw {

// What a song parser made of a file's bytes. A parser is given the song to fill: when it loads, every
// value and every byte of the song is the file's (or zero where the file says nothing): all of
// PatternStore and SongHeader up to its end of the song (4392; what lies beyond is no part of a
// song and is left as it was, as with any edit); when it
// does not, the song is as it was and `status` says why. A loaded song may come with a warning (a
// module cut short) in `status`. The parser writes the song directly and tells no watcher: it is
// given a song of its own, which replace_song then puts in place of the program's.
struct SongParse {
  bool loaded = false;
  std::string status;
};

// What a writer made of a song: the file's bytes, or nothing and the STATUS line that says why.
struct FileImage {
  std::vector<uint8_t> bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};

}  // namespace nw
