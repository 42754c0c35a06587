#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/track_mutes.h"

namespace nw {

// The batch tools of the same executable: `notewright --render`, `--convert`, `--dump`,
// `--recover-list`, `--help`, `--version`. They run on the headless machine, without a window or an audio device.
enum class CommandKind { tracker, demo, render, convert, dump, recover_list, help, version, invalid };

struct CommandLine {
  CommandKind kind = CommandKind::tracker;
  std::string input;                 // SONG or IN; for the tracker, the song to open (may be empty)
  std::string output;                // -o OUT
  std::optional<uint32_t> loops;     // --loops N
  std::optional<double> seconds;     // --seconds S
  uint32_t rate = 48000;             // --rate HZ
  std::optional<int> pattern;        // --pattern P
  TrackMutes mutes;                  // --mute TRACKS
  bool auto_voices = false;          // --voices auto
  std::string error;                 // what was wrong with the arguments (kind invalid)
};

// "1,3-5": tracks counted from 1, single or as ranges, up to the 18 a song can have. Nothing on
// a malformed list.
std::optional<TrackMutes> parse_track_list(const std::string& text);

CommandLine parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

// Runs a batch command and returns the process exit status (0 success, 1 failure). Messages go to
// standard output (results) and standard error (errors, progress).
int run_batch_command(const CommandLine& command);

}  // namespace nw
