#include "files/song_files.h"

#include <array>
#include <cstring>

#include "files/file_layer.h"
#include "files/mod_format.h"
#include "files/nwt_format.h"
#include "shell/program.h"

namespace nw {

SongFileKind detect_song_file(Program& program, const std::string& name) {
  const int handle = open_for_loading(program, name);
  if (handle == no_handle) return SongFileKind::unknown;
  std::array<uint8_t, module_header_size> start{};
  read_file(program, handle, start);
  close_file(program, handle);
  if (std::memcmp(start.data(), nwt_magic.data(), nwt_magic.size()) == 0) return SongFileKind::nwt;
  if (std::memcmp(start.data() + module_signature_offset, module_signature.data(), module_signature.size()) == 0)
    return SongFileKind::mod;
  return SongFileKind::unknown;
}

bool load_song_file(Program& program, const std::string& name) {
  SongState& s = program.song;
  bool loaded = false;
  switch (detect_song_file(program, name)) {
    case SongFileKind::nwt:
      loaded = load_song(program, name);
      break;
    case SongFileKind::mod:
      loaded = load_module(program, name);
      if (loaded) s.voices = 4;
      break;
    case SongFileKind::unknown:
      if (s.status_message.empty()) s.status_message = "ERROR: FILE IS NOT A SONG OR AN AMIGA MODULE!";
      return false;
  }
  if (!loaded) return false;
  follow_order(s, program.song_header());
  s.marked_track = 0;
  return true;
}

bool save_song_file(Program& program, const std::string& name, SongFileKind kind) {
  switch (kind) {
    case SongFileKind::nwt: return save_song(program, name);
    case SongFileKind::mod: return save_module(program, name);
    case SongFileKind::unknown: break;
  }
  program.song.status_message = "ERROR: NO FILE FORMAT GIVEN!";
  return false;
}

}  // namespace nw
