#include "files/trk_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/file_layer.h"
#include "files/file_texts.h"
#include "screen/primitives.h"
#include "shell/program.h"
#include "song/song_layout.h"

namespace nw {

uint16_t marked_track_offset(int tracks, uint16_t marked_track) {
  const int pattern = marked_track >> 8, track = marked_track & 0xFF;
  return static_cast<uint16_t>(pattern * tracks * 256 + track * 4);
}

bool load_track(Program& program, const std::string& name) {
  std::string& status = program.song.status_message;
  if (!song_open(program.song)) {
    status = no_song_in_memory;
    return false;
  }
  const int handle = open_for_loading(program, name);
  if (handle == no_handle) return false;
  std::array<uint8_t, trk_header_size + trk_cells_size> file{};
  const size_t got = read_file(program, handle, file);
  close_file(program, handle);
  if (std::memcmp(file.data(), trk_magic.data(), trk_magic.size()) != 0) {
    if (status.empty()) status = not_a_good_format;
    return false;
  }
  if (!status.empty()) return false;
  if (got < file.size()) {
    status = file_too_short;
    return false;
  }
  // The cells go in as one packed block of 4 bytes by 64 rows, spread out at the song's row stride.
  uint8_t* scratch = program.scratch_buffer().bytes.data();
  std::copy_n(file.begin() + trk_header_size, trk_cells_size, scratch);
  const int tracks = program.song.tracks;
  restore_rect(scratch, 0, program.pattern_store().bytes.data(), marked_track_offset(tracks, program.song.marked_track),
               cell_size, rows_per_pattern, tracks * cell_size);
  return true;
}

bool save_track(Program& program, const std::string& name) {
  if (!song_open(program.song)) {
    program.song.status_message = no_song_in_memory;
    return false;
  }
  uint8_t* scratch = program.scratch_buffer().bytes.data();
  const int tracks = program.song.tracks;
  save_rect(program.pattern_store().bytes.data(), marked_track_offset(tracks, program.song.marked_track), scratch, 0,
            cell_size, rows_per_pattern, tracks * cell_size);
  std::array<uint8_t, trk_file_size> file;
  std::fill(file.begin(), file.begin() + trk_header_size, ' ');
  std::copy_n("NWSG", 4, file.begin());
  std::copy_n(scratch, trk_cells_size, file.begin() + trk_header_size);
  std::copy(author_tag.begin(), author_tag.end(), file.begin() + trk_header_size + trk_cells_size);
  return save_file_image(program, name, file);
}

}  // namespace nw
