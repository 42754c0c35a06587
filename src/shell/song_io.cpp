#include "shell/song_io.h"

#include <algorithm>

#include "editors/voice_bank.h"
#include "files/file_layer.h"
#include "files/file_texts.h"
#include "files/mod_format.h"
#include "files/nwt_format.h"
#include "files/trk_format.h"
#include "program/program.h"
#include "program/user_action.h"
#include "screen/input.h"
#include "shell/main_screen.h"
#include "shell/panel.h"
#include "song/song_layout.h"
#include "song/song_voices.h"

namespace nw {
namespace {

constexpr int adlib_choice = 1, module_voices = 4, max_voices = 9;

// The loaded song in place, and the session values a load sets.
void take_song(Program& program, SongFileKind kind) {
  replace_song(program.song, program.incoming_song);
  program.module_samples_file.clear();  // the samples of an earlier module are no longer this song's
  Session& s = program.session;
  if (kind == SongFileKind::mod) {
    s.device_choice = adlib_choice;
    s.voices = module_voices;
  } else {
    // The file keeps no voice count: an SB Pro song has two tracks per voice. VOICES shows what
    // starting a song from it would give, within the 1..9 its arrows allow, so a song closed and
    // started again never has more tracks than a file can hold.
    const int tracks = program.song.tracks;
    s.device_choice = program.song.active_device - 1;
    s.voices = std::clamp(program.song.active_device == 3 ? (tracks + 1) / 2 : tracks, 1, max_voices);
  }
  s.position = 0;
  // Mutes were chosen for the song that was open: the new one is heard whole.
  s.muted_tracks = {};
}

// The file's name as the title shows it: without its folder.
std::string file_name_of(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The parser's answer: the STATUS line (a warning stays beside a loaded song), and the loaded song
// in place, named after its file.
bool take_parsed(Program& program, const SongParse& parse, SongFileKind kind, const std::string& name) {
  program.status_message = parse.status;
  if (!parse.loaded) return false;
  take_song(program, kind);
  program.song_file_name = file_name_of(name);
  return true;
}

// A newcomer who loads a song and hears nothing learns why at once, unless a warning about the
// file itself comes first.
void tell_silent_instruments(Program& program) {
  if (program.status_message.empty()) program.status_message = silent_instruments_notice(program.song);
}

bool write_image(Program& program, const std::string& name, std::span<const uint8_t> image) {
  return save_file_image(program.file_layer(), name, image);
}

}  // namespace

bool load_song(Program& program, const std::string& name) {
  const auto image = read_file_image(program.file_layer(), name, nwt_max_file_size);
  if (!image) return false;
  if (!take_parsed(program, parse_nwt(*image, program.incoming_song), SongFileKind::nwt, name)) return false;
  tell_silent_instruments(program);
  return true;
}

bool save_song(Program& program, const std::string& name) {
  if (const std::string_view refused = nwt_refusal(program.song); !refused.empty()) {
    program.status_message = refused;
    return false;
  }
  if (!write_image(program, name, write_nwt(program.song))) return false;
  // The file now holds the song: undo from here back to this point leaves nothing unsaved.
  program.history.mark_saved();
  program.song_file_name = file_name_of(name);
  return true;
}

bool load_module(Program& program, const std::string& name) {
  const auto image = read_file_image(program.file_layer(), name, module_file_read_limit);
  if (!image) return false;
  for (const auto& field : module_sample_names(*image)) show_in_name_field(program, read_name_bytes(field));
  if (!is_amiga_module(*image)) {
    dialog_box(program.ui(), program_title, std::string(not_an_amiga_module));
    program.status_message = not_a_four_channel_module;
    return false;
  }
  if (!take_parsed(program, parse_module(*image, program.incoming_song), SongFileKind::mod, name)) return false;
  remember_module_samples(program, *image);
  tell_silent_instruments(program);
  return true;
}

bool save_module(Program& program, const std::string& name) {
  const FileImage image = write_module(program.song);
  if (!image.ok()) {
    program.status_message = image.error;
    return false;
  }
  return write_image(program, name, image.bytes);
}

bool load_track(Program& program, const std::string& name) {
  if (!song_open(program.song)) {
    program.status_message = no_song_in_memory;
    return false;
  }
  const auto image = read_file_image(program.file_layer(), name, trk_header_size + trk_cells_size);
  if (!image) return false;
  const TrackParse parse = parse_trk(*image);
  if (!parse.cells) {
    program.status_message = parse.status;
    return false;
  }
  UserAction action(program, "LOAD TRAC");
  write_range(program.song, SongStore::pattern_store, marked_track_range(program.song, program.session.marked_track),
              *parse.cells);
  return true;
}

bool save_track(Program& program, const std::string& name) {
  if (!song_open(program.song)) {
    program.status_message = no_song_in_memory;
    return false;
  }
  const std::vector<uint8_t> cells = read_range(program.song, SongStore::pattern_store,
                                                marked_track_range(program.song, program.session.marked_track));
  TrackCells track{};
  std::copy(cells.begin(), cells.end(), track.begin());
  return write_image(program, name, write_trk(track));
}

std::optional<SongFileKind> load_song_file(Program& program, const std::string& name) {
  const auto image = read_file_image(program.file_layer(), name, song_file_read_limit());
  if (!image) return std::nullopt;
  const SongFileKind kind = detect_song_kind(*image);
  if (!take_parsed(program, parse_song_file(*image, program.incoming_song), kind, name)) return std::nullopt;
  if (kind == SongFileKind::mod) remember_module_samples(program, *image);
  follow_order(program.session, program.song);
  program.session.marked_track = 0;
  return kind;
}

bool save_song_file(Program& program, const std::string& name, SongFileKind kind) {
  switch (kind) {
    case SongFileKind::nwt: return save_song(program, name);
    case SongFileKind::mod: return save_module(program, name);
    case SongFileKind::unknown: break;
  }
  program.status_message = "ERROR: NO FILE FORMAT GIVEN!";
  return false;
}

}  // namespace nw
