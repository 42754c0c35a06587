#include "cli/command_line.h"

#include <charconv>
#include <cstdio>

#include "version.h"

namespace nw {
namespace {

template <typename T>
bool parse_number(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool parse_seconds(const std::string& text, double& value) {
  try {
    size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && value > 0;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string usage_text() {
  return std::string(program_name) + " " + program_version +
         "\n"
         "usage:\n"
         "  notewright [SONG]               start the tracker, with SONG (.NWT or .MOD) open\n"
         "  notewright --render SONG -o OUT [--loops N] [--seconds S] [--rate HZ] [--pattern P]\n"
         "                                  play SONG (.NWT or .MOD, told apart by content) into OUT:\n"
         "                                  .wav (16-bit), .flac, .ogg, or .vgm (the FM register log)\n"
         "  notewright --convert IN -o OUT  NWT to MOD, MOD to NWT, NWT to NWT, by OUT's extension\n"
         "  notewright --dump FILE          the song, or the voices of an instrument file (SBI, IBK,\n"
         "                                  BNK, INS, OP2, OPLI, a WAD's GENMIDI), as text\n"
         "  notewright --demo               play the built-in demonstration\n"
         "  notewright --help | --version\n"
         "\n"
         "--render plays once through (until the song wraps past its end or jumps back) and one\n"
         "second more for the last notes; --loops N plays N times through; --seconds S exactly S\n"
         "seconds; --pattern P only position P, as the PATTERN button does. 48000 Hz stereo unless\n"
         "--rate. Renders stop after one hour of audio.\n";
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
  else return fail("unknown option " + first);

  const bool takes_input = c.kind == CommandKind::render || c.kind == CommandKind::convert || c.kind == CommandKind::dump;
  size_t i = 1;
  if (takes_input) {
    if (i >= args.size() || args[i].starts_with("--")) return fail(first + " needs a song file");
    c.input = args[i++];
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    const std::string value = has_value ? args[i + 1] : "";
    if (a == "-o" && takes_input && c.kind != CommandKind::dump) {
      if (!has_value) return fail("-o needs a file name");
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
    } else if (a == "--pattern" && c.kind == CommandKind::render) {
      int p = 0;
      if (!has_value || !parse_number(value, p) || p < 0 || p > 255) return fail("--pattern needs a position 0 to 255");
      c.pattern = p;
    } else {
      return fail("unexpected argument " + a);
    }
    ++i;
  }
  if ((c.kind == CommandKind::render || c.kind == CommandKind::convert) && c.output.empty())
    return fail(first + " needs -o OUT");
  if (c.loops && c.seconds) return fail("--loops and --seconds cannot be used together");
  return c;
}

}  // namespace nw
