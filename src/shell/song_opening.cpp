#include "shell/song_opening.h"

#include <filesystem>

#include "files/error_report.h"
#include "files/file_layer.h"
#include "files/song_files.h"
#include "files/trk_format.h"
#include "platform/dos_files.h"
#include "platform/letters.h"
#include "program/program.h"
#include "shell/file_commands.h"
#include "shell/settings_store.h"
#include "shell/song_io.h"
#include "song/session.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// The STATUS line's font has capitals only: a host name is shown as DOS would have shown it.
std::string shown_name(const std::string& path) {
  return upper_case(fs::path(path).filename().string());
}

// What a dropped file holds, by its first bytes; unknown also when it cannot be read.
enum class DroppedKind { unknown, song, track };

DroppedKind dropped_kind(Program& program, const std::string& path) {
  const auto image = read_file_image(program.file_layer(), path, song_file_read_limit());
  program.status_message.clear();
  if (!image) return DroppedKind::unknown;
  if (detect_song_kind(*image) != SongFileKind::unknown) return DroppedKind::song;
  return is_track_file(*image) ? DroppedKind::track : DroppedKind::unknown;
}

bool has_track_extension(const std::string& path) { return shown_name(path).ends_with(".TRK"); }

}  // namespace

void say_close_song_first(Program& program) {
  const int device = program.song.active_device;
  const std::string button = device >= 1 && device <= static_cast<int>(device_labels.size())
                                 ? std::string("ITS ") + device_labels[device - 1] + " BUTTON"
                                 : std::string("ITS DEVICE BUTTON");
  program.status_message = "A SONG IS OPEN: CLOSE IT FIRST WITH " + button + ".";
}

bool open_song_path(Program& program, const std::string& path) {
  if (song_open(program.song)) {
    say_close_song_first(program);
    return false;
  }
  // The file's folder becomes the current one, as if the FILES BOX had gone there to pick it.
  std::string name = path;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && program.machine.files.change_directory(folder.string()).ok())
    name = fs::path(path).filename().string();
  const std::optional<SongFileKind> kind = load_song_file(program, name);
  if (!kind) {
    program.status_message = explained_status(program.status_message);
    return false;
  }
  const std::string mask = *kind == SongFileKind::mod ? "*.MOD" : "*.NWT";
  program.song_file_base = shown_name(fs::path(name).stem().string());  // what the FILES BOX offers next
  show_opened_song(program);
  remember_folder(program, mask);
  // A warning from the loader (a module cut short) stays; otherwise say what was opened.
  if (program.status_message.empty()) program.status_message = "LOADED " + shown_name(name);
  return true;
}

void open_dropped_file(Program& program, const std::string& path) {
  const DroppedKind kind = dropped_kind(program, path);
  const bool track = kind == DroppedKind::track || (kind == DroppedKind::unknown && has_track_extension(path));
  if (song_open(program.song)) {
    if (!track) {
      say_close_song_first(program);
    } else if (load_track(program, path)) {
      program.status_message = "LOADED " + shown_name(path) + " INTO THE MARKED TRACK";
    } else {
      program.status_message = explained_status(program.status_message);
    }
    return;
  }
  if (track) {
    // LOAD TRAC's own answer: a track needs a song to go into.
    load_track(program, path);
    return;
  }
  open_song_path(program, path);
}

}  // namespace nw
