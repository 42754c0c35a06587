// The batch tools: each loads a song the way the menu's LOAD commands do, on the headless machine,
// and reports failures with the STATUS line the tracker would show.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "cli/audio_file.h"
#include "cli/command_line.h"
#include "cli/recover_list.h"
#include "cli/song_dump.h"
#include "cli/voice_dump.h"
#include "cli/vgm_writer.h"
#include "cli/write_spool.h"
#include "editors/voice_bank.h"
#include "platform/letters.h"
#include "shell/song_io.h"
#include "files/error_report.h"
#include "files/file_layer.h"
#include "files/voice_files.h"
#include "platform/headless/headless_machine.h"
#include "playback/sequencer_render.h"
#include "program/program.h"
#include "song/song_layout.h"
#include "song/song_voices.h"

namespace nw {
namespace {

constexpr uint64_t render_cap_seconds = 3600;

int fail(const std::string& message) {
  std::fprintf(stderr, "notewright: %s\n", terminal_text(message).c_str());
  return 1;
}

// A file that could not be read or written: its name, the STATUS line the tracker would show, and
// what that line's error number means.
int fail_on(const std::string& file, const std::string& status) { return fail(file + ": " + explained_status(status)); }

void warn(Program& program) {
  if (!program.status_message.empty())
    std::fprintf(stderr, "notewright: %s\n", terminal_text(program.status_message).c_str());
  program.status_message.clear();
}

// Loads SONG into a fresh program; a warning (a module cut short) is passed on, a failure ends it.
// With --voices auto the instruments without a voice get theirs from the bank, as V gives them.
bool load_for_batch(Program& program, const std::string& name, bool auto_voices = false) {
  if (!load_song_file(program, name)) return false;
  warn(program);
  if (auto_voices && silent_instruments(program.song).silent > 0) {
    load_voice_bank(program, std::string(freedoom_wad_path));
    if (program.voice_bank.empty()) {
      program.status_message = program.voice_bank_status;
      return false;
    }
    give_silent_instruments_voices(program);
    warn(program);
  }
  return true;
}

// A progress line on a terminal for renders that take more than a second.
class Progress {
 public:
  Progress(uint64_t expected_frames, uint32_t rate) : expected_(expected_frames), rate_(rate) {}
  void advance(uint64_t frames) {
    done_ += frames;
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(200)) return;
    shown_ = now;
    std::fprintf(stderr, "\rrendering: %llu s of audio", static_cast<unsigned long long>(done_ / rate_));
    if (expected_ != 0) std::fprintf(stderr, " (%llu %%)", static_cast<unsigned long long>(100 * done_ / expected_));
    std::fflush(stderr);
    shown_any_ = true;
  }
  ~Progress() {
    if (shown_any_) std::fprintf(stderr, "\n");
  }

 private:
  uint64_t expected_;
  uint32_t rate_;
  uint64_t done_ = 0;
  bool terminal_ = ::isatty(2) != 0;
  bool shown_any_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), shown_ = start_;
};

bool is_vgm(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".vgm";
}

// All of the VGM but its writes.
VgmInfo vgm_info_for(const RenderSummary& song, const PlayRequest& request, const std::string& title) {
  VgmInfo vgm;
  vgm.title = title;
  vgm.dual_chip = fm_uses_two_chips(request.channels, request.stereo);
  vgm.total_samples = song.song_frames;
  // A song that starts over loops back to where its repeat begins: the position it goes to, as it
  // was first played. The render ends just before the repeat's first row (or, with a divisor so
  // small that ticks share frames, just after it).
  const PlayProgress& p = song.progress;
  const uint8_t target = p.loops > 0 ? p.first_loop_position : p.pattern_position;
  if (song.reached_song_end && (p.loops > 0 || p.loop_pending) &&
      p.position_first_tick[target] != PlayProgress::never_played)
    vgm.loop_sample = tick_frame(p.position_first_tick[target], request.tick_divisor, vgm_sample_rate);
  return vgm;
}

// The VGM from the FM writes kept in the spool: those of the song, one for each chip written.
std::string write_vgm(const std::string& path, WriteSpool& spool, const RenderSummary& song, const VgmInfo& info) {
  if (!spool.rewind()) return "cannot write " + path;
  const std::string error = write_vgm_file(path, info, [&](const AddVgmWrite& add) {
    PortEvent e;
    while (spool.next(e)) {
      if (e.sample > song.song_frames) continue;
      if (e.sample == song.song_frames && !e.in_tick) continue;  // the stop after the song's end
      if (e.chip != OplChip::right) add(VgmWrite{e.sample, 0, static_cast<uint8_t>(e.reg), e.value});
      if (info.dual_chip && e.chip != OplChip::left) add(VgmWrite{e.sample, 1, static_cast<uint8_t>(e.reg), e.value});
    }
  });
  return spool.failed() ? "cannot write " + path : error;
}

int render(const CommandLine& c) {
  const bool vgm = is_vgm(c.output);
  if (!vgm && audio_format_for(c.output) == AudioFormat::unknown)
    return fail("unknown output format (use .wav, .flac, .ogg or .vgm): " + c.output);
  const uint32_t rate = vgm ? vgm_sample_rate : c.rate;
  HeadlessMachine machine(rate);
  Program program(machine.machine());
  if (!load_for_batch(program, c.input, c.auto_voices)) return fail_on(c.input, program.status_message);
  PlayRequest request = play_request_for(program.song, program.session);
  for (int t = program.song.tracks; t < max_channel_slots; ++t)
    if (is_muted(c.mutes, t))
      return fail("--mute " + std::to_string(t + 1) + ": the song has " + std::to_string(program.song.tracks) +
                  (program.song.tracks == 1 ? " track" : " tracks"));
  request.mutes = c.mutes;
  RenderLimits limits;
  limits.max_frames = render_cap_seconds * rate;
  limits.tail_frames = rate;  // one second for the last notes to release
  if (c.loops) limits.song_ends = *c.loops;
  if (c.pattern) {
    // As the PATTERN button plays it: the FM player whatever the device, until it leaves.
    request.player = PlayerKind::fm;
    request.start_position = *c.pattern;
    limits.leave_position = *c.pattern;
  }
  if (c.seconds) {
    limits.max_frames = static_cast<uint64_t>(std::llround(*c.seconds * rate));
    limits.stop_at_song_end = false;
    limits.leave_position = -1;
    limits.tail_frames = 0;
  }
  if (vgm && request.player == PlayerKind::speaker)
    return fail("a speaker song has no FM register log; render it to .wav, .flac or .ogg, or use --pattern");
  if (request.player == PlayerKind::fm) {
    const SilentInstruments silent = silent_instruments(program.song);
    if (silent.silent > 0)
      std::fprintf(stderr, "notewright: %d of the %d instruments the notes use have no FM voice and stay silent\n",
                   silent.silent, silent.used);
  }

  // The audio goes to its file a block at a time as it is rendered. A VGM needs only the register
  // writes: they leave the engine's recording at each block, so it never grows long.
  AudioEngine& engine = machine.engine();
  engine.set_recording(vgm);
  AudioFileWriter audio;
  WriteSpool spool;
  std::string error = vgm ? spool.open(c.output) : audio.open(c.output, rate);
  if (!error.empty()) return fail(error);
  const FrameSink sink = [&](const int16_t* samples, size_t frames) {
    return vgm ? spool.add(engine.take_recording()) : audio.write(samples, frames);
  };
  Progress progress(c.seconds ? limits.max_frames : 0, rate);
  const RenderSummary song = stream_song(
      engine,
      [&](int16_t* out, size_t frames) {
        engine.render(out, frames);
        progress.advance(frames);
      },
      rate, program.sequencer, program.pattern_store(), program.song_header(), request, limits, sink);

  if (vgm) {
    spool.add(engine.take_recording());
    const VgmInfo info = vgm_info_for(song, request, read_name_field(program.song_header(), song_name_offset));
    error = write_vgm(c.output, spool, song, info);
  } else {
    error = audio.finish();
  }
  if (!error.empty()) return fail(error);
  if (!c.seconds && !song.reached_song_end)
    std::fprintf(stderr, "notewright: the song did not end within one hour of audio; stopped there\n");
  return 0;
}

// What a module cannot hold of the song, said before converting.
std::string module_losses(Program& program) {
  const Song& s = program.song;
  int effects = 0, voices = 0;
  for (int p = 0; p < s.pattern_count; ++p)
    for (int r = 0; r < rows_per_pattern; ++r)
      for (int t = 0; t < s.tracks; ++t) {
        const uint16_t at = cell_offset(s.tracks, p, r, t);
        if ((program.pattern_store().at(static_cast<uint16_t>(at + 2)) & 15) != 0 ||
            program.pattern_store().at(static_cast<uint16_t>(at + 3)) != 0)
          ++effects;
      }
  for (int k = 1; k <= instrument_count; ++k)
    if (program.song_header().at(instrument_record_offset(k)) == fm_voice_type) ++voices;
  std::string lost;
  auto add = [&](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
  if (effects) add(std::to_string(effects) + " cells' effects");
  if (voices) add(std::to_string(voices) + " FM voices");
  if (s.timer_divisor != default_timer_divisor) add("the speed");
  if (s.active_device != 2) add("the device (a module loads as an AdLib song)");
  return lost;
}

// The song's 64 instrument voices as an IBK bank, in the instruments' places: instrument k is
// program k - 1, an instrument without a voice an empty slot.
int write_voice_bank(Program& program, const std::string& path) {
  std::vector<FmVoice> voices;
  for (int k = 1; k <= instrument_count; ++k) {
    FmVoice voice = voice_of_instrument(program.song, k);
    if (voice.record[0] != fm_voice_type) voice = FmVoice{};
    voices.push_back(voice);
  }
  if (!save_file_image(program.file_layer(), path, write_ibk(voices))) return fail(program.status_message);
  return 0;
}

int convert(const CommandLine& c) {
  HeadlessMachine machine;
  Program program(machine.machine());
  if (!load_for_batch(program, c.input, c.auto_voices)) return fail_on(c.input, program.status_message);
  const std::string ext = upper_case(std::filesystem::path(c.output).extension().string());
  SongFileKind kind = SongFileKind::unknown;
  if (ext == ".NWT") kind = SongFileKind::nwt;
  if (ext == ".MOD") kind = SongFileKind::mod;
  if (ext == ".IBK") return write_voice_bank(program, c.output);
  if (kind == SongFileKind::unknown) return fail("unknown song format (use .nwt, .mod or .ibk): " + c.output);
  if (kind == SongFileKind::mod) {
    const std::string lost = module_losses(program);
    if (!lost.empty()) std::fprintf(stderr, "notewright: a module keeps only notes and instruments; lost: %s\n", lost.c_str());
  }
  if (!save_song_file(program, c.output, kind)) return fail_on(c.output, program.status_message);
  return 0;
}

int dump(const CommandLine& c) {
  HeadlessMachine machine;
  Program program(machine.machine());
  // An instrument file is told from a song by its content. A file that neither reads is refused
  // with the instrument reason when it looked like an instrument file (its magic, or an INS's
  // size), else with the song loaders' (which also say why a file cannot be read at all).
  VoiceSet voices;
  if (const auto image = read_file_image(program.file_layer(), c.input, voice_file_read_limit))
    voices = parse_voice_file(*image);
  if (voices.ok()) {
    const std::string text = dump_voices(voices);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  program.status_message.clear();
  if (!load_for_batch(program, c.input)) {
    const bool instrument_like = !voices.status.empty() && voices.status != not_an_instrument_file;
    return fail_on(c.input, instrument_like ? voices.status : program.status_message);
  }
  const std::string text = dump_song(program);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int run_batch_command(const CommandLine& command) {
  switch (command.kind) {
    case CommandKind::render: return render(command);
    case CommandKind::convert: return convert(command);
    case CommandKind::dump: return dump(command);
    case CommandKind::recover_list: return recover_list();
    default: return fail("not a batch command");
  }
}

}  // namespace nw
