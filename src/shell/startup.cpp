#include "shell/startup.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "editors/voice_bank.h"
#include "files/picture_block.h"
#include "platform/display.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "playback/channel_bars.h"
#include "screen/primitives.h"
#include "program/program.h"
#include "shell/file_dialog.h"
#include "shell/panel.h"

#ifndef NW_DATA_DIR
#define NW_DATA_DIR "/usr/local/share/notewright"
#endif

namespace nw {
namespace {

namespace fs = std::filesystem;

fs::path executable_directory(const std::string& argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self.parent_path();
  if (argv0.empty()) return {};
  if (argv0.find('/') != std::string::npos) return fs::absolute(fs::path(argv0), error).parent_path();
  // Started through PATH: the first folder that holds a file of that name.
  if (const char* path = std::getenv("PATH")) {
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');)
      if (!folder.empty() && fs::exists(fs::path(folder) / argv0, error)) return fs::path(folder);
  }
  return {};
}

// Reads exactly `count` bytes, or says why not.
bool read_exactly(DosFiles& files, int handle, uint8_t* target, size_t count) {
  const FileResult r = files.read(handle, target, count);
  return r.ok() && static_cast<size_t>(r.value) == count;
}

// One picture block from the open file: its palette into `palette`, its packed data into
// `staging` from offset 0, unpacked into `picture`. Returns an empty text, or what is wrong.
std::string read_block(DosFiles& files, int handle, KpictPalette& palette, Buffer& staging, Buffer& picture) {
  std::array<uint8_t, kpict_header_bytes> header{};
  if (!read_exactly(files, handle, header.data(), header.size())) return "the file ends inside its header";
  if (!std::equal(kpict_magic.begin(), kpict_magic.end(), header.begin())) return "it is not a picture block";
  const auto length =
      kpict_length_field(std::span<const uint8_t>(header).subspan(kpict_length_offset, kpict_length_digits));
  if (!length) return "its length field is not a hexadecimal number";
  if (*length > staging.bytes.size()) return "its packed length does not fit in 64 KB";
  if (!read_exactly(files, handle, palette.data(), palette.size())) return "the file ends inside its palette";
  staging.fill(0);
  if (!read_exactly(files, handle, staging.bytes.data(), *length)) return "the file ends inside its pixels";
  if (!unpack_picture(staging, *length, picture)) return "its pixels do not unpack to one 320 x 200 picture";
  return {};
}

// The file opened and both pictures read: the palette into the copy and the display, the first
// picture into MainScreenPicture (staged in SpriteSheetPicture), the second into
// SpriteSheetPicture (staged in ScratchBuffer). Returns an empty text, or what is wrong.
std::string read_pictures(Program& program, int handle) {
  DosFiles& files = program.machine.files;
  KpictPalette palette{};
  if (std::string why = read_block(files, handle, palette, program.sprite_sheet_picture(), program.main_screen_picture());
      !why.empty())
    return "its first block is damaged: " + why;
  // The VGA takes 6-bit values: the paint program's 0..255 divided by 4.
  for (int i = 0; i < 256; ++i)
    set_palette_entry(program.machine.display, program.palette, static_cast<uint8_t>(i), palette[3 * i] >> 2,
                      palette[3 * i + 1] >> 2, palette[3 * i + 2] >> 2);
  // The second picture is painted with the first one's palette; its own is read past.
  KpictPalette unused{};
  if (std::string why = read_block(files, handle, unused, program.scratch_buffer(), program.sprite_sheet_picture());
      !why.empty())
    return "its second block is damaged: " + why;
  return {};
}

// Opens the picture file: program.picture_file when set, else the first candidate that opens
// (and remembers it there). Returns the handle, or -1 with `problem` filled in.
int open_picture_file(Program& program, const std::string& argv0, std::string& problem) {
  DosFiles& files = program.machine.files;
  if (!program.picture_file.empty()) {
    const FileResult r = files.open(program.picture_file.string());
    if (r.ok()) return r.value;
    problem = "cannot open its screen pictures " + program.picture_file.string() + " (K-DOS error " +
              std::to_string(r.error) + ")";
    return -1;
  }
  std::string looked;
  for (const fs::path& candidate : picture_file_candidates(argv0)) {
    const FileResult r = files.open(candidate.string());
    if (r.ok()) {
      program.picture_file = candidate;
      return r.value;
    }
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  problem = std::string("cannot find its screen pictures ") + picture_file_name + "; looked for " +
            (looked.empty() ? std::string("nothing (no executable path and no data directory)") : looked);
  return -1;
}

}  // namespace

std::vector<fs::path> picture_file_candidates(const std::string& argv0) {
  std::vector<fs::path> candidates;
  const fs::path exe_dir = executable_directory(argv0);
  if (!exe_dir.empty()) candidates.push_back(exe_dir / picture_file_name);
  const fs::path data_dir = NW_DATA_DIR;
  if (!data_dir.empty()) candidates.push_back(data_dir / picture_file_name);
  // An installed tree moved elsewhere (cmake --install --prefix): bin/ beside share/notewright/.
  if (!exe_dir.empty()) {
    const fs::path moved = exe_dir.parent_path() / "share" / "notewright" / picture_file_name;
    if (data_dir.empty() || moved.lexically_normal() != (data_dir / picture_file_name).lexically_normal())
      candidates.push_back(moved);
  }
  return candidates;
}

StartupResult run_startup(Program& program, const std::string& argv0) {
  Machine& m = program.machine;
  // The editors ask the panel for their redraws through the program.
  program.panel_redraw = draw_panel_field;
  program.ask_file_name = file_dialog;
  program.pick_entry = pick_from_list;
  // The built-in bank of voices; the tracker runs without it.
  load_voice_bank(program, program.voice_bank_wad);
  // 1. The 320 x 200 x 256 mode, the fastest key repeat (its result does not matter), and the
  //    pointer kept on the screen.
  m.display.set_video_mode();
  m.keyboard.set_typematic();
  PointerState& pointer = program.pointer;
  pointer.pointer_min_x = 0;
  pointer.pointer_min_y = 0;
  pointer.pointer_max_x = 319;
  pointer.pointer_max_y = 199;

  // 2. Song defaults. The device labels, note names, both note tables (3.) and the pointer image
  //    are constant data of the program and need no filling.
  Song empty;
  replace_song(program.song, empty);
  program.session.marked_track = 0;
  program.session.voices = 1;
  program.session.device_choice = 0;

  // 4. The picture file; the two blocks lie back to back from its first byte.
  std::string problem;
  const int handle = open_picture_file(program, argv0, problem);
  if (handle < 0) return {false, problem};
  const FileResult sought = m.files.seek(handle, 0);

  // 5. The mouse. The driver here counts in screen pixels, so its ranges are the screen's.
  pointer.has_mouse = m.mouse.reset() == -1 ? 1 : 0;
  if (pointer.has_mouse) {
    m.mouse.set_horizontal_range(0, 319);
    m.mouse.set_vertical_range(0, 199);
  }

  // 6.-8. Both pictures and the palette, then the file is closed whatever happened.
  std::string why = sought.ok() ? read_pictures(program, handle) : "it cannot be read from its start";
  m.files.close(handle);
  if (!why.empty()) return {false, "the screen pictures " + program.picture_file.string() + " are unusable: " + why};

  // 9. The bars' gradient, kept before the animation below drains it.
  for (int k = 0; k < 16; ++k) {
    program.flash_gradient[3 * k] = program.palette.red[16 + k];
    program.flash_gradient[3 * k + 1] = program.palette.green[16 + k];
    program.flash_gradient[3 * k + 2] = program.palette.blue[16 + k];
  }

  // 10. The song stores are empty since step 2: the pictures were staged elsewhere.

  // 11. The main screen.
  copy_block(program.main_screen_picture().bytes.data(), 0, program.screen(), 0, screen_bytes / 4, 4);

  // 12. The bars light up with the picture and drain away, as after every play.
  fade_channel_bars(program.machine.display, program.palette);
  return {};
}

}  // namespace nw
