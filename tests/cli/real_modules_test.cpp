// Real modules from a Debian game package (tecnoballz-data, which the Makefile installs) given
// voices as --voices auto and V give them: every instrument a note plays sounds, and the voices
// decay as their samples do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "editors/voice_bank.h"
#include "files/mod_format.h"
#include "files/module_samples.h"
#include "files/voice_choice.h"
#include "platform/headless/headless_machine.h"
#include "playback/sequencer_render.h"
#include "program/program.h"
#include "shell/song_io.h"
#include "song/song_voices.h"

namespace nw::test {
namespace {

const std::filesystem::path module_folder = "/usr/share/games/tecnoballz/musics";

std::vector<uint8_t> read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(RealModules, EveryPlayedInstrumentGetsAVoiceThatDecaysAsItsSampleAndTheSongSounds) {
  std::vector<std::filesystem::path> modules;
  for (const auto& entry : std::filesystem::directory_iterator(module_folder))
    if (entry.path().extension() == ".mod" && is_amiga_module(read_bytes(entry.path()))) modules.push_back(entry.path());
  std::sort(modules.begin(), modules.end());
  ASSERT_GE(modules.size(), 10u) << "the M.K. modules of Debian's tecnoballz-data in " << module_folder;

  std::vector<double> sample_decays, voice_decays;
  for (const auto& path : modules) {
    SCOPED_TRACE(path.filename().string());
    HeadlessMachine machine(22050);
    Program program(machine.machine());
    load_voice_bank(program, std::string(freedoom_wad_path));
    ASSERT_FALSE(program.voice_bank.empty()) << program.voice_bank_status;
    ASSERT_TRUE(load_song_file(program, path.string())) << program.status_message;
    const std::vector<int> silent = silent_instruments(program.song).silent_records;
    ASSERT_FALSE(silent.empty());
    EXPECT_EQ(give_silent_instruments_voices(program), static_cast<int>(silent.size()));
    EXPECT_EQ(silent_instruments(program.song).silent, 0) << "no instrument that plays a note stays silent";

    const ModuleSamples samples = module_sample_profiles(read_bytes(path));
    for (int k : silent) {
      sample_decays.push_back(samples[k - 1].decay_seconds);
      voice_decays.push_back(voice_decay_seconds(voice_of_instrument(program.song, k)));
    }

    RenderLimits limits;
    limits.max_frames = 8 * 22050;
    limits.stop_at_song_end = false;
    const RenderedSong song = render_song(machine.engine(), program.sequencer, program.pattern_store(),
                                          program.song_header(), play_request_for(program.song, program.session), limits);
    double sum = 0;
    for (int16_t s : song.samples) sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(song.samples.size(), 1)));
    EXPECT_GT(rms, 300) << "eight seconds of the song are heard";
  }
  // The samples that die away fast get the voices that do, the long and looped ones those that
  // hold on (Spearman's rank correlation over every instrument of every module).
  EXPECT_GE(rank_correlation(sample_decays, voice_decays), 0.6);
}

}  // namespace
}  // namespace nw::test
