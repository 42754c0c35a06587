/*
 * Turns the program's arguments into a CommandLine. The first argument chooses either the tracker
 * (a plain name) or one of the option kinds; the rest are read as option-value pairs, each
 * accepted only for the kinds that use it. Numbers are parsed whole, so trailing text or
 * out-of-range values fail. Every error sets kind to invalid with a message instead of throwing or
 * exiting. Checks that need all the options, such as -o being present and --loops excluding
 * --seconds, come after the loop. parse_track_list, which --mute uses, can also be called on its
 * own.
 */
#include "cli/command_line.h"

#include <charconv>
#include <cstdio>

#include "song/song_layout.h"
#include "version.h"

namespace nw {
namespace {

// Succeeds only when all of text is a number that fits T: "12x" and "" fail, "-1" fails for an
// unsigned T, and a value too large for T fails rather than wrapping.
template <typename T>
bool parse_number(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The used count rejects anything left after the number, and a zero, negative or NaN value fails
// the above-zero test; stod throws on text that is not a number or is out of range, which is
// caught as false.
bool parse_seconds(const std::string& text, double& value) {
  try {
    size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && value > 0;
  } catch (...) {
    return false;
  }
}

// One track number of a list, 1..18.
bool parse_track(const std::string& text, int& track) {
  return parse_number(text, track) && track >= 1 && track <= max_tracks;
}

}  // namespace

// Each comma-separated item is a single track or a first-last range; tracks are stored counted
// from 0. A track already muted is left alone, since toggle_mute would unmute it. For "1,3-5,4"
// the result mutes 0, 2, 3 and 4. An empty item, as from a trailing comma or "3-", fails to parse.
std::optional<TrackMutes> parse_track_list(const std::string& text) {
  TrackMutes mutes;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t dash = item.find('-');
    int first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!parse_track(item, first)) return std::nullopt;
      last = first;
    } else if (!parse_track(item.substr(0, dash), first) || !parse_track(item.substr(dash + 1), last) || last < first) {
      return std::nullopt;
    }
    for (int t = first; t <= last; ++t)
      if (!is_muted(mutes, t - 1)) mutes = toggle_mute(mutes, t - 1);
    if (comma == std::string::npos) return mutes;
    start = comma + 1;
  }
}

std::string usage_text() {
  return std::string(program_name) + " " + program_version +
         "\n"
         "usage:\n"
         "  notewright [SONG]               start the tracker, with SONG (.NWT or .MOD) open\n"
         "  notewright --render SONG -o OUT [--loops N] [--seconds S] [--rate HZ] [--pattern P]\n"
         "                                  [--mute TRACKS] [--voices auto]\n"
         "                                  play SONG (.NWT or .MOD, told apart by content) into OUT:\n"
         "                                  .wav (16-bit), .flac, .ogg, or .vgm (the FM register log)\n"
         "  notewright --convert IN -o OUT [--voices auto]\n"
         "                                  NWT to MOD, MOD to NWT, NWT to NWT, by OUT's extension;\n"
         "                                  OUT.IBK: the song's instrument voices as a bank\n"
         "  notewright --dump FILE          the song, or the voices of an instrument file (SBI, IBK,\n"
         "                                  BNK, INS, OP2, OPLI, a WAD's GENMIDI), as text\n"
         "  notewright --recover-list       the recovery copies of songs not saved that the tracker\n"
         "                                  offers at its next start ($XDG_STATE_HOME/notewright)\n"
         "  notewright --demo               play the built-in demonstration\n"
         "  notewright --help | --version\n"
         "\n"
         "--render plays once through (until the song wraps past its end or jumps back) and one\n"
         "second more for the last notes; --loops N plays N times through; --seconds S exactly S\n"
         "seconds; --pattern P only position P, as the PATTERN button does. 48000 Hz stereo unless\n"
         "--rate. --mute 1,3-5 keeps those tracks (counted from 1) silent. Renders stop after one\n"
         "hour of audio.\n"
         "--voices auto gives every instrument the notes play without a voice one from the built-in\n"
         "General MIDI bank (Freedoom's GENMIDI): for a module by its sample, else by its name.\n";
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine c;
  auto fail = [&](const std::string& why) {
    c.kind = CommandKind::invalid;
    c.error = why;
    return c;
  };
  if (args.empty()) return c;
  const std::string& first = args[0];
  // A plain name: the tracker starts with that song open.
  if (!first.starts_with("-")) {
    if (args.size() > 1) return fail("unexpected argument " + args[1] + " (the tracker opens one song)");
    c.input = first;
    return c;
  }
  if (first == "--help" || first == "-h") c.kind = CommandKind::help;
  else if (first == "--version") c.kind = CommandKind::version;
  else if (first == "--demo") c.kind = CommandKind::demo;
  else if (first == "--render") c.kind = CommandKind::render;
  else if (first == "--convert") c.kind = CommandKind::convert;
  else if (first == "--dump") c.kind = CommandKind::dump;
  else if (first == "--recover-list") c.kind = CommandKind::recover_list;
  else return fail("unknown option " + first);

  // Render, convert and dump need their file right after the option; an argument starting with --
  // counts as missing.
  const bool takes_input = c.kind == CommandKind::render || c.kind == CommandKind::convert || c.kind == CommandKind::dump;
  size_t i = 1;
  if (takes_input) {
    if (i >= args.size() || args[i].starts_with("--")) return fail(first + " needs a song file");
    c.input = args[i++];
  }
  // Options are matched exactly. An option used with a kind that does not accept it falls through
  // to the unexpected-argument error.
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    const std::string value = has_value ? args[i + 1] : "";
    // For dump, -o is not matched here and ends as an unexpected argument.
    if (a == "-o" && takes_input && c.kind != CommandKind::dump) {
      if (!has_value) return fail("-o needs a file name");
      // A repeated option keeps its last value.
      c.output = value;
    } else if (a == "--loops" && c.kind == CommandKind::render) {
      uint32_t n = 0;
      if (!has_value || !parse_number(value, n) || n == 0) return fail("--loops needs a whole number of 1 or more");
      c.loops = n;
    } else if (a == "--seconds" && c.kind == CommandKind::render) {
      double s = 0;
      if (!has_value || !parse_seconds(value, s)) return fail("--seconds needs a number of seconds above 0");
      c.seconds = s;
    } else if (a == "--rate" && c.kind == CommandKind::render) {
      uint32_t hz = 0;
      if (!has_value || !parse_number(value, hz) || hz < 8000 || hz > 192000)
        return fail("--rate needs a rate from 8000 to 192000 Hz");
      c.rate = hz;
    } else if (a == "--voices" && (c.kind == CommandKind::render || c.kind == CommandKind::convert)) {
      // With no argument left, value is empty and fails the auto test.
      if (value != "auto") return fail("--voices needs auto");
      c.auto_voices = true;
    } else if (a == "--pattern" && c.kind == CommandKind::render) {
      int p = 0;
      if (!has_value || !parse_number(value, p) || p < 0 || p > 255) return fail("--pattern needs a position 0 to 255");
      c.pattern = p;
    } else if (a == "--mute" && c.kind == CommandKind::render) {
      const std::optional<TrackMutes> mutes = has_value ? parse_track_list(value) : std::nullopt;
      if (!mutes) return fail("--mute needs tracks 1 to 18 such as 1,3-5");
      c.mutes = *mutes;
    } else {
      return fail("unexpected argument " + a);
    }
    // Every accepted option consumed the argument after it, so the loop steps past that value.
    ++i;
  }
  if ((c.kind == CommandKind::render || c.kind == CommandKind::convert) && c.output.empty())
    return fail(first + " needs -o OUT");
  if (c.loops && c.seconds) return fail("--loops and --seconds cannot be used together");
  return c;
}

}  // namespace nw
