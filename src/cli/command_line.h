#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {

// The batch tools of the same executable: `notewright --render`, `--convert`, `--dump`, `--help`,
// `--version`. They run on the headless machine, without a window or an audio device.
enum class CommandKind { tracker, demo, render, convert, dump, help, version, invalid };

struct CommandLine {
  CommandKind kind = CommandKind::tracker;
  std::string input;                 // SONG or IN; for the tracker, the song to open (may be empty)
  std::string output;                // -o OUT
  std::optional<uint32_t> loops;     // --loops N
  std::optional<double> seconds;     // --seconds S
  uint32_t rate = 48000;             // --rate HZ
  std::optional<int> pattern;        // --pattern P
  std::string error;                 // what was wrong with the arguments (kind invalid)
};

CommandLine parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

// Runs a batch command and returns the process exit status (0 success, 1 failure). Messages go to
// standard output (results) and standard error (errors, progress).
int run_batch_command(const CommandLine& command);

}  // namespace nw
