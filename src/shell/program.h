#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "playback/sequencer.h"
#include "screen/input.h"
#include "screen/palette.h"
#include "song/buffer.h"
#include "song/song_state.h"

namespace nw {

// One running tracker: its working storage and every variable the original kept global. Tests make
// as many independent instances as they like, each over its own Machine.
struct Program {
  explicit Program(Machine machine_in) : machine(machine_in), buffers(allocate_buffers()) {}

  Machine machine;
  std::unique_ptr<Buffers> buffers;
  SongState song;
  Palette palette;
  PointerState pointer;
  Sequencer sequencer;  // the player; its tick reaches the hardware through machine.sound
  std::array<uint8_t, 48> flash_gradient{};  // red, green, blue of entries 16..31 as loaded
  std::string song_file_base;                // last song file chosen, without its extension
  std::filesystem::path picture_file;        // notewright.pic, found beside the executable

  uint8_t* screen();  // the frame buffer
  Buffer& main_screen_picture() { return buffers->main_screen_picture; }
  Buffer& sprite_sheet_picture() { return buffers->sprite_sheet_picture; }
  Buffer& pattern_store() { return buffers->pattern_store; }
  Buffer& song_header() { return buffers->song_header; }
  Buffer& scratch_buffer() { return buffers->scratch_buffer; }
};

}  // namespace nw
