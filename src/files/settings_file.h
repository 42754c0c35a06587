#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/sound_ports.h"
#include "song/session.h"

namespace nw {

// What the program keeps between runs, none of it in a song: how the window shows the picture,
// where the sound goes, the pattern editor's comfort settings, and the folder each FILES BOX mask
// was last used in.
struct Settings {
  WindowSettings window{0, false, false};  // scale 0: the largest that fits the desktop
  SoundOutput sound;
  int edit_step = 0;
  bool follow_play = false;
  std::map<std::string, std::string> folders;  // "*.NWT" -> a host folder
  bool operator==(const Settings&) const = default;
};

inline constexpr int max_window_scale = 16;
// The audio buffers the user can choose from, in frames.
inline constexpr int audio_buffer_choices[] = {128, 256, 512};

// The settings file, a few `name = value` lines with `#` comments:
//   scale = 4            (1 to 16, or "fit")
//   pixels = 4:3         (or "square")
//   fullscreen = no      (yes / no; sound and follow_play on / off as well as yes / no)
//   sound = on
//   audio_buffer = 256   (128, 256, 512)
//   edit_step = 1        (0 to 16)
//   follow_play = off
//   folder *.NWT = /home/me/songs
// A file with any other line is damaged: `error` says which line and why, and `settings` are
// the defaults.
struct SettingsParse {
  Settings settings;
  std::string error;
};
SettingsParse parse_settings(std::string_view text);
std::string write_settings(const Settings& settings);

}  // namespace nw
