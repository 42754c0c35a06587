#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/song.h"

namespace nw {

// What a song parser made of a file's bytes: the song, or nothing and the STATUS line that says
// why. A song may come with a warning (a module cut short) in `status`.
struct SongParse {
  std::optional<Song> song;
  std::string status;
};

// What a writer made of a song: the file's bytes, or nothing and the STATUS line that says why.
struct FileImage {
  std::vector<uint8_t> bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};

}  // namespace nw
