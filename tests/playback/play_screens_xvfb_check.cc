// Checks what the real program left while the Xvfb test played the hand-typed song: the sound it
// wrote through SDL's disk audio driver (raw 16-bit stereo frames at 48 kHz), and the screenshots
// taken before P and after the play.
// Usage: play_screens_xvfb_check AUDIO.raw BEFORE.png AFTER.png
// Exit status 0 when the notes start at their row times within one audio buffer, the first note
// sounds at its pitch and the main screen is back as it was; the findings are printed either way.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio_measure.h"
#include "platform/host/png_file.h"
#include "platform/sdl/audio_buffer_choice.h"
#include "play_screens_audio.h"
#include "playback/player_state.h"
#include "screen/screen_layout.h"
#include "song/session.h"

namespace {

// PLAY redraws the whole panel afterwards, some of its values for the first time since the song
// was started; POSITION and PATTERN must read as before (the song has one position). Everything
// else on the screen must be as it was.
bool main_screen_back(const nw::RgbImage& before, const nw::RgbImage& after) {
  if (before.width != 320 || before.height != 200 || !(before.width == after.width && before.height == after.height))
    return false;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool redrawn = false;
      for (int r = 0; r < nw::layout::panel_rows; ++r)
        if (r != 0 && r != 2 && nw::layout::panel_value_box(r).contains(x, y)) redrawn = true;
      const size_t at = (static_cast<size_t>(y) * 320 + x) * 3;
      if (!redrawn && !std::equal(before.rgb.begin() + at, before.rgb.begin() + at + 3, after.rgb.begin() + at)) {
        std::printf("PROBLEM: the screen after playing differs at (%d, %d)\n", x, y);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s AUDIO.raw BEFORE.png AFTER.png\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int16_t> frames(bytes.size() / 2);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  constexpr double rate = 48000;
  // The device may have grown its buffer on a busy machine: allow the longest.
  constexpr size_t device_buffer_frames = nw::AudioBufferChoice::sizes_frames.back();
  const nw::test::PlayedSong song = nw::test::measure_played_song(nw::test::side(frames, 0), rate, 0.25);
  std::printf("recording: %.2f s; song from %.3f s to %.3f s\n", static_cast<double>(frames.size() / 2) / rate,
              static_cast<double>(song.start) / rate, static_cast<double>(song.end) / rate);
  for (const size_t onset : song.onsets)
    std::printf("note start at %.4f s after the first\n", static_cast<double>(onset - song.start) / rate);
  std::printf("first note: %.2f Hz\n", song.first_pitch_hz);
  // A program that has just started plays at the starting speed and the default SPEED.
  const auto problems = nw::test::check_played_song(song, rate, nw::PlayerState{}.ticks_per_row,
                                                    nw::default_timer_divisor, device_buffer_frames);
  for (const auto& problem : problems) std::printf("PROBLEM: %s\n", problem.c_str());
  const auto before = nw::read_png_rgb(argv[2]), after = nw::read_png_rgb(argv[3]);
  if (!before || !after) std::printf("PROBLEM: a screenshot is missing\n");
  const bool screen_ok = before && after && main_screen_back(*before, *after);
  if (screen_ok) std::printf("the main screen is back as it was\n");
  return problems.empty() && screen_ok ? 0 : 1;
}
