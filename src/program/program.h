#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "files/file_layer.h"
#include "files/module_samples.h"
#include "files/voice_files.h"
#include "files/settings_file.h"
#include "platform/machine.h"
#include "platform/recovery_store.h"
#include "playback/sequencer.h"
#include "program/autosave_state.h"
#include "screen/input.h"
#include "screen/palette.h"
#include "song/buffer.h"
#include "song/cell_block.h"
#include "song/session.h"
#include "song/song.h"
#include "song/song_history.h"

namespace nw {

// The panel fields the editors change; the shell, which owns the panel, redraws them when asked.
// `all` is every value of the panel; `status_line` the STATUS line, drawn at once (in an editor,
// where the main loop does not draw it) and then emptied.
enum class PanelField { octave, instrument_and_name, all, status_line };

// One running tracker: the machine it runs on, the song, the editor's session values, the STATUS
// line, the pictures and the player. Tests make as many independent instances as they like, each
// over its own Machine.
struct Program {
  explicit Program(Machine machine_in) : machine(machine_in), buffers(std::make_unique<Buffers>()) {
    song.watcher = &history;
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Machine machine;
  std::unique_ptr<Buffers> buffers;
  Song song;
  Session session;
  // The song a load reads into before it changes places with `song`: a file that is refused
  // leaves the song as it was, and one that loads takes the place without new memory.
  Song incoming_song;
  SongHistory history;  // every change to `song`, for undo, redo and the modified mark
  std::string status_message;  // the one pending line for the STATUS line
  // The pattern editor's copied cells: kept for the whole run, so a block goes from one pattern
  // or song to another.
  CellBlock clipboard;
  Palette palette;
  PointerState pointer;
  Sequencer sequencer;  // the player; its tick reaches the hardware through machine.sound
  std::array<uint8_t, 48> flash_gradient{};  // red, green, blue of entries 16..31 as loaded
  std::string song_file_base;                // last song file chosen, without its extension
  std::string song_file_name;                // the file the song was last loaded from or saved to
  std::filesystem::path picture_file;        // notewright.pic, found beside the executable
  // Where the autosave keeps a copy of a song with changes not saved, and where start-up looks
  // for copies a crash left. None (tests that do not ask for it): no autosave, nothing offered.
  RecoveryStore* recovery = nullptr;
  AutosaveState autosave;
  // What the settings file keeps: as read at start, with every change the user made since (the
  // command line's options apply to this run only and are not in it).
  Settings settings;
  std::filesystem::path settings_file;  // where they are kept; empty keeps nothing (tests, batch tools)
  // Set by the shell: the editors sit below the panel and ask for its redraws here.
  std::function<void(Program&, PanelField)> panel_redraw;
  // Set by the shell: the FILES BOX, asking for a file name under a mask (empty: cancelled), and
  // the same box listing the entries of a bank to pick one (its index, or -1: cancelled).
  std::function<std::string(Program&, const std::string& mask)> ask_file_name;
  std::function<int(Program&, const std::string& title, const std::vector<std::string>& entries)> pick_entry;
  // The WAD the built-in bank is read from at start-up (the web page carries its own).
  std::string voice_bank_wad = std::string(freedoom_wad_path);
  // The built-in General MIDI bank, read at start-up; without it voice_bank_status says why.
  std::vector<FmVoice> voice_bank;
  std::string voice_bank_status = "ERROR: NO VOICE BANK LOADED!";
  int bank_voice = -1;  // the bank voice Page Up / Page Down last put into an instrument
  // The samples of the module the song was loaded from: V chooses voices by them while the song
  // is still that module's (song_file_name the module's name).
  std::string module_samples_file;
  ModuleSamples module_samples;
  uint16_t module_timer_divisor = default_timer_divisor;

  uint8_t* screen();  // the frame buffer
  Buffer& main_screen_picture() { return buffers->main_screen_picture; }
  Buffer& sprite_sheet_picture() { return buffers->sprite_sheet_picture; }
  Buffer& scratch_buffer() { return buffers->scratch_buffer; }
  const Buffer& pattern_store() const { return song.pattern_store; }
  const Buffer& song_header() const { return song.song_header; }
  // What the screen's modal pieces and the file layer work with.
  Ui ui() { return Ui{machine, pointer, buffers->sprite_sheet_picture}; }
  FileServices file_layer() { return FileServices{machine.files, status_message}; }
};

// Asks the shell to redraw a panel field (nothing happens before the shell is wired in).
inline void redraw_panel_field(Program& program, PanelField field) {
  if (program.panel_redraw) program.panel_redraw(program, field);
}

// The session's muted tracks, handed at once to the player should one be running.
void set_muted_tracks(Program& program, TrackMutes mutes);

// Puts `text` on the STATUS line at once, as an editor tells what a key did.
inline void show_status(Program& program, const std::string& text) {
  program.status_message = text;
  redraw_panel_field(program, PanelField::status_line);
}

}  // namespace nw
