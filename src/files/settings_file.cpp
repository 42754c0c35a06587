/*
 * Reads and writes the settings file, a text of `name = value` lines. parse_settings splits the
 * text into lines, skips blank ones and those starting with '#', and hands each name and value to
 * take_line. take_line checks the value and stores it in the Settings being built. The first line
 * it cannot take ends the parse with default settings and a message naming that line.
 * write_settings writes the current values back in the same line form, with one folder line per
 * mask.
 */
#include "files/settings_file.h"

#include <algorithm>
#include <charconv>

namespace nw {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool parse_whole(std::string_view text, int low, int high, int& value) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be the number, so "2 # big" and "+2" fail, and on failure `value` is left
  // as it was.
  if (error != std::errc() || end != text.data() + text.size() || n < low || n > high) return false;
  value = n;
  return true;
}

bool parse_switch(std::string_view text, bool& value) {
  // Every switch takes both pairs of words, so "sound = yes" is read, though its message names on
  // and off.
  if (text == "yes" || text == "on") value = true;
  else if (text == "no" || text == "off") value = false;
  else return false;
  return true;
}

// One `name = value` line into the settings; the reason when it cannot be taken.
std::string take_line(std::string_view name, std::string_view value, Settings& s) {
  if (name == "scale") {
    // fit is stored as scale 0, the value write_settings turns back into fit.
    if (value == "fit") s.window.scale = 0;
    else if (!parse_whole(value, 1, max_window_scale, s.window.scale)) return "scale is 1 to 16 or fit";
  } else if (name == "pixels") {
    if (value == "4:3") s.window.square_pixels = false;
    else if (value == "square") s.window.square_pixels = true;
    else return "pixels is 4:3 or square";
  } else if (name == "fullscreen") {
    if (!parse_switch(value, s.window.fullscreen)) return "fullscreen is yes or no";
  } else if (name == "sound") {
    if (!parse_switch(value, s.sound.on)) return "sound is on or off";
  } else if (name == "audio_buffer") {
    int frames = 0;
    // The number must be whole and one of audio_buffer_choices; a number in range that is not
    // listed is refused the same way.
    if (!parse_whole(value, 1, 1 << 16, frames) ||
        std::find(std::begin(audio_buffer_choices), std::end(audio_buffer_choices), frames) ==
            std::end(audio_buffer_choices))
      return "audio_buffer is 128, 256 or 512";
    s.sound.buffer_frames = frames;
  } else if (name == "edit_step") {
    if (!parse_whole(value, 0, max_edit_step, s.edit_step)) return "edit_step is 0 to 16";
  } else if (name == "follow_play") {
    if (!parse_switch(value, s.follow_play)) return "follow_play is on or off";
  } else if (name.starts_with("folder ")) {
    // The mask is what follows "folder " in the name. The line was split at its first '=', so a
    // mask cannot hold '=' but a folder can.
    const std::string_view mask = trimmed(name.substr(7));
    if (mask.empty() || value.empty()) return "a folder line needs a mask and a folder";
    // A second line for the same mask replaces the folder given by the first.
    s.folders[std::string(mask)] = std::string(value);
  } else {
    return "unknown setting " + std::string(name);
  }
  return {};
}

const char* yes_no(bool on) { return on ? "yes" : "no"; }
const char* on_off(bool on) { return on ? "on" : "off"; }

}  // namespace

SettingsParse parse_settings(std::string_view text) {
  SettingsParse result;
  int number = 0;
  while (!text.empty()) {
    // Lines count from 1, and blank and comment lines count too, so the number matches the line as
    // it stands in the file.
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without a line feed is still read, and text ending in a line feed adds no empty
    // line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // A line is a comment only when its first non-blank character is '#'; "scale = 2 # big" is
    // refused by parse_whole.
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    std::string why = equals == std::string_view::npos
                          ? std::string("not a setting")
                          : take_line(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), result.settings);
    if (!why.empty()) {
      result.settings = Settings{};
      result.error = "line " + std::to_string(number) + ": " + why;
      return result;
    }
  }
  return result;
}

std::string write_settings(const Settings& s) {
  std::string out = "# NOTEWRIGHT settings, written by the program (the CONFIG box); command-line options win.\n";
  // A scale of 0 or less is written as fit, which reads back as 0.
  out += "scale = " + (s.window.scale <= 0 ? std::string("fit") : std::to_string(s.window.scale)) + "\n";
  out += std::string("pixels = ") + (s.window.square_pixels ? "square" : "4:3") + "\n";
  out += std::string("fullscreen = ") + yes_no(s.window.fullscreen) + "\n";
  out += std::string("sound = ") + on_off(s.sound.on) + "\n";
  out += "audio_buffer = " + std::to_string(s.sound.buffer_frames) + "\n";
  out += "edit_step = " + std::to_string(s.edit_step) + "\n";
  out += std::string("follow_play = ") + on_off(s.follow_play) + "\n";
  // Folder lines come last, one per mask, in the container's iteration order.
  for (const auto& [mask, folder] : s.folders) out += "folder " + mask + " = " + folder + "\n";
  return out;
}

}  // namespace nw
