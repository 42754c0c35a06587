// Writes the fuzzers' seed corpus with the program's own savers: songs for each device with every
// effect, as NWT, module and track files, picture blocks, song images for the sequencer, and
// instrument files (SBI and IBK from the writers; the formats the program only reads built by the
// tests' layouts).
//
//   nw_fuzz_seeds <corpus folder>      (make fuzz-seeds)
#include <filesystem>
#include <fstream>
#include <iostream>

#include "shell/song_io.h"
#include "files/mod_format.h"
#include "files/nwt_format.h"
#include "files/picture_block.h"
#include "files/trk_format.h"
#include "files/voice_files.h"
#include "fuzz_support.h"
#include "../files/voice_fixtures.h"

using namespace nw;
using namespace nw::fuzz;
namespace fs = std::filesystem;

namespace {

struct SeedSong {
  const char* name;
  int device, tracks, patterns, length;
  uint16_t divisor;
};

constexpr SeedSong seed_songs[] = {
    {"speaker", 1, 1, 2, 3, 0x428F},
    {"adlib4", 2, 4, 3, 4, 0x2000},
    {"adlib9", 2, 9, 2, 3, 0x428F},
    {"sbpro18", 3, 18, 2, 3, 0x100F},
};

// A song in the program's stores: named instruments with FM voices, and cells with notes across
// the range, instruments, and each of the sixteen commands with a spread of parameters.
void make_song(Program& program, const SeedSong& seed) {
  Song& s = program.song;
  program.song.pattern_store.fill(0);
  program.song.song_header.fill(0);
  s.timer_divisor = seed.divisor;
  s.pattern_count = seed.patterns;
  s.song_length = seed.length;
  s.restart_position = seed.length - 1;
  program.session.position = 0;
  Buffer& header = program.song.song_header;
  const std::string title = std::string("FUZZ ") + seed.name;
  std::copy(title.begin(), title.end(), header.bytes.begin() + song_name_offset);
  for (int i = 0; i < seed.length; ++i) header.at(static_cast<uint16_t>(order_list_offset + i)) = i % seed.patterns;
  for (int k = 1; k <= 8; ++k) {
    const uint16_t record = instrument_record_offset(k);
    header.at(record) = fm_voice_type;
    for (int i = 1; i < fm_voice_size; ++i) header.at(static_cast<uint16_t>(record + i)) = (k * 37 + i * 11) & 0x3F;
    const std::string name = "VOICE " + std::to_string(k);
    std::copy(name.begin(), name.end(), header.bytes.begin() + instrument_name_offset(k));
  }
  for (int p = 0; p < seed.patterns; ++p)
    for (int r = 0; r < rows_per_pattern; ++r)
      for (int t = 0; t < seed.tracks; ++t) {
        const uint16_t at = cell_offset(seed.tracks, p, r, t);
        const int n = r + t * 3 + p * 5;
        if (n % 2 == 0) program.song.pattern_store.at(at) = static_cast<uint8_t>(16 * (n % 8) + 1 + n % 12);
        program.song.pattern_store.at(at + 1) = static_cast<uint8_t>(n % 4 == 0 ? 1 + n % 8 : 0);
        // Commands C and F jump: keep them rare so the rows between are played too.
        const int command = n % 16;
        program.song.pattern_store.at(at + 2) = static_cast<uint8_t>((command == 0xC || command == 0xF) && r < 60 ? 0 : command);
        program.song.pattern_store.at(at + 3) = static_cast<uint8_t>(command == 0xB ? 1 + n % 6 : n * 7);
      }
}

void write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> saved(FuzzRig& rig, bool (*saver)(Program&, const std::string&)) {
  rig.files.files.clear();
  if (!saver(rig.program, "OUT")) {
    std::cerr << "nw_fuzz_seeds: a save failed: " << rig.program.status_message << "\n";
    std::exit(1);
  }
  return rig.files.files["OUT"];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nw_fuzz_seeds CORPUS_FOLDER\n";
    return 2;
  }
  const fs::path corpus = argv[1];
  FuzzRig& rig = FuzzRig::get();
  for (const SeedSong& seed : seed_songs) {
    rig.reset_song(seed.tracks, seed.device);
    make_song(rig.program, seed);
    const std::vector<uint8_t> nwt = saved(rig, save_song);
    write(corpus / "nwt_loader" / (std::string(seed.name) + ".nwt"), nwt);
    // A file cut inside its patterns, which the loader must refuse whole.
    write(corpus / "nwt_loader" / (std::string(seed.name) + "-cut.nwt"),
          std::vector<uint8_t>(nwt.begin(), nwt.begin() + static_cast<std::ptrdiff_t>(nwt.size() - 300)));

    if (seed.tracks <= 4) {
      const std::vector<uint8_t> mod = saved(rig, save_module);
      write(corpus / "mod_loader" / (std::string(seed.name) + ".mod"), mod);
      write(corpus / "mod_loader" / (std::string(seed.name) + "-cut.mod"),
            std::vector<uint8_t>(mod.begin(), mod.begin() + static_cast<std::ptrdiff_t>(mod.size() - 1000)));
    }

    rig.program.session.marked_track = static_cast<uint16_t>((seed.patterns - 1) << 8 | (seed.tracks - 1));
    std::vector<uint8_t> trk = {static_cast<uint8_t>((seed.tracks - 1) | (seed.device - 1) << 6),
                                static_cast<uint8_t>(rig.program.session.marked_track >> 8),
                                static_cast<uint8_t>(rig.program.session.marked_track)};
    const std::vector<uint8_t> track = saved(rig, save_track);
    trk.insert(trk.end(), track.begin(), track.end());
    write(corpus / "trk_loader" / (std::string(seed.name) + ".trk"), trk);

    // The settings the song-play screen would use, then the song image.
    const uint16_t divisor = seed.divisor;
    const uint8_t flags = static_cast<uint8_t>((seed.device == 1 ? 1 : 0) | (seed.device == 3 ? 2 : 0));
    for (uint8_t engine : {uint8_t{0}, uint8_t{0xF0}}) {
      std::vector<uint8_t> image = {static_cast<uint8_t>(seed.tracks), 4, 0, static_cast<uint8_t>(seed.length - 1),
                                    static_cast<uint8_t>(seed.length - 1), static_cast<uint8_t>(divisor),
                                    static_cast<uint8_t>(divisor >> 8), static_cast<uint8_t>(flags | engine),
                                    0, 0, 0, 0, 1, 2, 3, 4};
      const auto& header = rig.program.song.song_header.bytes;
      image.insert(image.end(), header.begin(), header.begin() + 4372);
      const auto& store = rig.program.song.pattern_store.bytes;
      image.insert(image.end(), store.begin(), store.begin() + seed.tracks * seed.patterns * 256);
      write(corpus / "sequencer" / (std::string(seed.name) + (engine ? "-engine" : "") + ".img"), image);
    }
  }

  // Picture files: two blocks of stripes and steps, as the program's own writer packs them.
  std::vector<uint8_t> pixels(picture_bytes);
  KpictPalette palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 320) / 8 * 3 + (i % 320 < 160 ? 0 : i % 7));
  std::vector<uint8_t> pic = write_kpict_block(palette, pixels);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 320 / 20);
  const std::vector<uint8_t> second = write_kpict_block(palette, pixels);
  pic.insert(pic.end(), second.begin(), second.end());
  write(corpus / "picture" / "stripes.pic", pic);
  write(corpus / "picture" / "one-block.pic", second);

  // Instrument files: the song seeds' voices as SBI and as an IBK bank, a cut SBI, and one file of
  // each format the program reads but does not write.
  std::vector<FmVoice> voices;
  const auto& header = rig.program.song.song_header;
  for (int k = 1; k <= 8; ++k) {
    FmVoice& voice = voices.emplace_back();
    std::copy_n(header.bytes.begin() + instrument_record_offset(k), fm_voice_size, voice.record.begin());
    voice.name = read_name_field(header, instrument_name_offset(k));
  }
  const fs::path voice_seeds = corpus / "voice_loader";
  write(voice_seeds / "voice.sbi", write_sbi(voices[0]));
  write(voice_seeds / "bank.ibk", write_ibk(voices));
  const std::vector<uint8_t> cut_sbi = write_sbi(voices[1]);
  write(voice_seeds / "cut.sbi", std::vector<uint8_t>(cut_sbi.begin(), cut_sbi.begin() + 40));
  using namespace voice_fixtures;
  write(voice_seeds / "bank.bnk", bnk_file({{"BASS", 1, true}, {"FREE", 0, false}, {"PIANO", 0, true}}, 2));
  write(voice_seeds / "voice.ins", ins_file(80));
  write(voice_seeds / "short.ins", ins_file(54));
  write(voice_seeds / "voice.opli", opli_file(3, "Strings"));
  write(voice_seeds / "bank.op2", op2_file(30, "Distortion Guitar"));
  write(voice_seeds / "genmidi.wad", wad_file("PWAD", {{"GENMIDI", op2_file(0, "Piano")}}));
  return 0;
}
