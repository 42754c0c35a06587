// The song the batch-renderer benches play: nine FM tracks, a note every other row on each, with
// arpeggios, so every voice is busy and the register log is as full as a real song's.
#pragma once
#include <filesystem>
#include <string>

#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "shell/song_io.h"
#include "song/song_layout.h"

namespace bench {

// Saved under the temporary folder with the given file name; the caller removes it.
inline std::filesystem::path nine_voice_song(const std::string& file_name) {
  const auto path = std::filesystem::temp_directory_path() / file_name;
  nw::HeadlessMachine machine;
  nw::Program program(machine.machine());
  program.session.device_choice = 1;
  program.session.voices = 9;
  nw::start_song(program.song, program.session, 2);
  const uint8_t voice[13] = {2, 0x01, 0x10, 0xF0, 0x77, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};
  for (int i = 0; i < 13; ++i) program.song.song_header.at(static_cast<uint16_t>(nw::instrument_record_offset(1) + i)) = voice[i];
  for (int track = 0; track < 9; ++track)
    for (int row = 0; row < 64; row += 2) {
      const uint16_t at = nw::cell_offset(9, 0, row, track);
      program.song.pattern_store.at(at) = static_cast<uint8_t>(0x31 + (track * 3 + row) % 12);
      program.song.pattern_store.at(static_cast<uint16_t>(at + 1)) = 1;
      program.song.pattern_store.at(static_cast<uint16_t>(at + 3)) = row % 8 == 0 ? 0x37 : 0x00;  // arpeggios
    }
  nw::save_song(program, path.string());
  return path;
}

}  // namespace bench
