/*
 * Tests `parse_voice_file` on every instrument format it knows (SBI, SBI banks, IBK, AdLib BNK and
 * INS, DMX OP2, OPLI, and WAD through its GENMIDI lump), the SBI and IBK writers, and WAD lump
 * lookup and writing. The inputs are the hand-built files from voice_fixtures, which hold the
 * sample voice. Each good parse is checked for format, voice count, and the sample voice's 13-byte
 * record and name; each bad one for its status, no voices and `ok()` false. The last two tests
 * read banks installed on the system and stop with a hint when a file is absent.
 */
#include "files/voice_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_texts.h"
#include "files/wad_lump.h"
#include "voice_fixtures.h"

namespace nw::testing {
namespace {

using namespace nw::voice_fixtures;
using Record = std::array<uint8_t, fm_voice_size>;

// The whole file in one read (the Freedoom WAD is 28 MB), or nothing when it is missing.
Bytes read_file(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // A size error gives an empty result, which the installed-file tests read as "not installed".
  if (error) return {};
  Bytes bytes(size);
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return bytes;
}

Bytes cut(Bytes file, size_t size) {
  // The copy is taken by value and resized; here it is only used to shorten.
  file.resize(size);
  return file;
}

// The sample voice without its wave selects, as a 54-byte INS file holds it.
Record without_waves(Record record) {
  // Indexes 6 and 12 are the modulator's and carrier's 0xE0 bytes in the record layout; a 54-byte
  // INS has no wave fields, so both come back 0.
  record[6] = record[12] = 0;
  return record;
}

struct GoodFile {
  const char* what;
  Bytes file;
  VoiceFormat format;
  size_t voices;
  size_t sample_at;  // where the sample voice is
  std::string name;
  // Only the 54-byte INS case overrides this.
  Record record = sample_record;
};

TEST(VoiceFiles, EveryFormatGivesItsVoicesWithTheirRegistersAndNames) {
  Bytes long_sbi = sbi_file("LONG");
  // 300 bytes with 0xEE filler after the 52-byte record still gives one SBI voice.
  long_sbi.resize(300, 0xEE);  // a longer file is one voice and the rest is not read
  Bytes bank = sbi_file("FIRST");
  // The bank is three 52-byte records in a row, tagged "SBI\x1A", then "2OP\x1A", then "SBI\x1D".
  // That makes 3 voices, with the last, "MORE", at index 2.
  for (const char* tag : {"2OP\x1A", "SBI\x1D"}) {
    const Bytes more = sbi_file("MORE", tag);
    bank.insert(bank.end(), more.begin(), more.end());
  }
  // In the BNK case only the used names become voices: BASS, then PIANO, with FREE skipped, so
  // PIANO is voice 1. An IBK always gives 128 voices, and an OP2 or a WAD's GENMIDI gives 175.
  const std::vector<GoodFile> files = {
      {"SBI", sbi_file("BRASS 1"), VoiceFormat::sbi, 1, 0, "BRASS 1"},
      {"SBI with 1D", sbi_file("OLD", "SBI\x1D"), VoiceFormat::sbi, 1, 0, "OLD"},
      {"SBI without padding", cut(sbi_file("SHORT"), 47), VoiceFormat::sbi, 1, 0, "SHORT"},
      {"longer SBI", long_sbi, VoiceFormat::sbi, 1, 0, "LONG"},
      {"SBI records one after another", bank, VoiceFormat::sbi_bank, 3, 2, "MORE"},
      {"IBK", ibk_file(5, "FLUTE"), VoiceFormat::ibk, 128, 5, "FLUTE"},
      {"BNK", bnk_file({{"BASS", 1, true}, {"FREE", 0, false}, {"PIANO", 0, true}}, 2), VoiceFormat::adlib_bnk, 2,
       1, "PIANO"},
      {"INS", ins_file(80), VoiceFormat::adlib_ins, 1, 0, ""},
      {"INS of 54 bytes", ins_file(54), VoiceFormat::adlib_ins, 1, 0, "", without_waves(sample_record)},
      {"OP2", op2_file(30, "Distortion Guitar"), VoiceFormat::dmx_op2, 175, 30, "Distortion Guitar"},
      {"OPLI version 2", opli_file(2, "Strings"), VoiceFormat::opli, 1, 0, "Strings"},
      {"OPLI version 3", opli_file(3, "Strings"), VoiceFormat::opli, 1, 0, "Strings"},
      {"WAD", wad_file("PWAD", {{"DEMO1", Bytes(40, 1)}, {"GENMIDI", op2_file(0, "Piano")}}), VoiceFormat::wad, 175, 0,
       "Piano"},
  };
  for (const GoodFile& f : files) {
    SCOPED_TRACE(f.what);
    const VoiceSet set = parse_voice_file(f.file);
    EXPECT_EQ(set.status, "");
    EXPECT_EQ(set.format, f.format);
    ASSERT_EQ(set.voices.size(), f.voices);
    EXPECT_EQ(set.voices[f.sample_at].record, f.record);
    EXPECT_EQ(set.voices[f.sample_at].name, f.name);
    // Every voice carries the type byte, even the empty IBK slots.
    for (const FmVoice& v : set.voices) EXPECT_EQ(v.record[0], fm_voice_type);
  }
}

TEST(VoiceFiles, SbiAndIbkWrittenReadBackToTheSameBytes) {
  FmVoice voice;
  voice.record = sample_record;
  voice.name = "SYNTH LEAD";
  const Bytes sbi = write_sbi(voice);
  // The writer's bytes match the fixture built by hand from the layout, not just the reader's view
  // of them.
  EXPECT_EQ(sbi, sbi_file("SYNTH LEAD"));
  const VoiceSet one = parse_voice_file(sbi);
  ASSERT_EQ(one.voices.size(), 1u);
  EXPECT_EQ(one.voices[0], voice);
  EXPECT_EQ(write_sbi(one.voices[0]), sbi);

  std::vector<FmVoice> voices(3, voice);
  voices[0].name = "A";
  voices[1].name = "ORGAN";
  voices[2].name = "TOOLONGNAME";  // an IBK name holds 8 characters
  // Voice 1's modulator 0x40 byte is changed, so records swapped between slots would show.
  voices[1].record[2] = 0x3F;
  const Bytes ibk = write_ibk(voices);
  ASSERT_EQ(ibk.size(), static_cast<size_t>(ibk_file_size));
  const VoiceSet set = parse_voice_file(ibk);
  ASSERT_EQ(set.voices.size(), 128u);
  EXPECT_EQ(set.voices[0], voices[0]);
  EXPECT_EQ(set.voices[1], voices[1]);
  // IBK names are cut to 8 characters, and the slots the writer did not fill come back with empty
  // names.
  EXPECT_EQ(set.voices[2].name, "TOOLONGN");
  EXPECT_EQ(set.voices[3].name, "");
  EXPECT_EQ(write_ibk(set.voices), ibk);
  // Voices past the 128th are dropped, so 130 voices write the same file as 128.
  EXPECT_EQ(write_ibk(std::vector<FmVoice>(130, voice)), write_ibk(std::vector<FmVoice>(128, voice)));
}

struct BadFile {
  const char* what;
  Bytes file;
  std::string_view status;
};

TEST(VoiceFiles, DamagedFilesGiveAReasonAndNoVoice) {
  Bytes bnk_outside = bnk_file({{"BASS", 0, true}}, 1);
  // Offset 16 holds the voices' offset in `bnk_file`; 0x10000 is far past this small file.
  put32(bnk_outside, 16, 0x10000);  // the voices' offset past the end
  Bytes bnk_names_outside = bnk_file({{"BASS", 0, true}}, 1);
  // Offset 12 holds the names' offset; adding even one 12-byte name entry to 0xFFFFFFF0 passes
  // 2^32.
  put32(bnk_names_outside, 12, 0xFFFFFFF0u);  // and one that would wrap in 32 bits
  Bytes bnk_bad_level = bnk_file({{"BASS", 0, true}}, 1);
  // With one name, the voices start at 28 + 12 = 40, each record's fields start 2 bytes in, and
  // field 8 is the modulator's TL in the field order.
  bnk_bad_level[28 + 12 + 2 + 8] = 64;  // the modulator's total level
  Bytes ins_bad_wave = ins_file(80);
  // Offset 56 is the carrier's wave select, which the fixture sets to 2.
  put16(ins_bad_wave, 56, 4);
  Bytes ins_high_byte = ins_file(54);
  // Field 0 is the 16-bit value at offset 2, so byte 3 is its high byte.
  ins_high_byte[3] = 1;  // the modulator's KSL as 0x0102
  Bytes wad_outside = wad_file("IWAD", {{"GENMIDI", op2_file(0, "Piano")}});
  // A one-lump WAD ends with that lump's 16-byte directory entry, and 4 bytes into the entry is
  // the lump's size.
  put32(wad_outside, wad_outside.size() - 16 + 4, 1 << 20);  // GENMIDI's size
  Bytes wad_lost_directory = wad_file("IWAD", {{"GENMIDI", op2_file(0, "Piano")}});
  // Offset 4 is the lump count, so the directory it describes would run far past the end.
  put32(wad_lost_directory, 4, 0x7FFFFFFF);

  const Bytes sbi = sbi_file("X"), ibk = ibk_file(0, "X"), op2 = op2_file(0, "X"), opli2 = opli_file(2, "X"),
              opli3 = opli_file(3, "X"), bnk = bnk_file({{"BASS", 1, true}}, 2);
  std::vector<BadFile> files = {
      {"empty", {}, not_an_instrument_file},
      {"wrong SBI magic", sbi_file("X", "SBJ\x1A"), not_an_instrument_file},
      {"SBI with a third byte", sbi_file("X", "SBI\x1B"), not_an_instrument_file},
      {"a 4-operator record", sbi_file("X", "4OP\x1A"), not_an_instrument_file},
      {"wrong OP2 magic", [&] { Bytes f = op2; f[7] = '!'; return f; }(), not_an_instrument_file},
      {"text", Bytes(100, 'A'), not_an_instrument_file},
      {"BNK voices outside", bnk_outside, bank_offsets_outside},
      {"BNK names outside", bnk_names_outside, bank_offsets_outside},
      {"BNK level 64", bnk_bad_level, voice_values_out_of_range},
      {"BNK with no voice in use", bnk_file({{"FREE", 0, false}}, 1), bank_holds_no_voice},
      {"BNK index past the voices", bnk_file({{"BASS", 3, true}}, 1), bank_offsets_outside},
      {"INS wave 4", ins_bad_wave, voice_values_out_of_range},
      {"INS field over 255", ins_high_byte, voice_values_out_of_range},
      {"OPLI version 0", opli_file(0, "X"), unknown_opli_version},
      {"OPLI version 4", opli_file(4, "X"), unknown_opli_version},
      {"WAD lump outside", wad_outside, "ERROR: WAD LUMP LIES OUTSIDE THE FILE!"},
      {"WAD directory outside", wad_lost_directory, "ERROR: WAD DIRECTORY LIES OUTSIDE THE FILE!"},
      {"WAD without GENMIDI", wad_file("PWAD", {{"GENMIDX", op2}}), "ERROR: NO GENMIDI LUMP IN THE WAD!"},
      {"GENMIDI not OP2", wad_file("PWAD", {{"GENMIDI", ibk}}), not_an_instrument_file},
  };
  // Each format cut short: just after its magic, in its voices, and one byte before its end.
  const std::pair<const Bytes*, std::vector<size_t>> cuts[] = {
      {&sbi, {4, 36, 46}},         {&ibk, {4, 100, 3203}},         {&op2, {8, 500, 11907}},
      {&opli2, {11, 13, 40, 75}}, {&opli3, {76, 79}},             {&bnk, {8, 27, 35, 75, 99}},
  };
  // Each size is a cut just after the magic, inside the voices, or one byte before the end. For
  // example, SBI at 46 is one short of the 47 bytes the "SBI without padding" case accepts, IBK at
  // 3203 is one short of 4 + 2048 + 1152, and OP2 at 11907 is one short of 8 + 6300 + 5600.
  for (const auto& [file, sizes] : cuts)
    for (size_t size : sizes) files.push_back({"cut short", cut(*file, size), file_too_short});
  // 11000 bytes is short of a whole OP2's 11908, so the lump itself is cut.
  files.push_back({"GENMIDI cut short", wad_file("PWAD", {{"GENMIDI", cut(op2, 11000)}}), file_too_short});

  for (const BadFile& f : files) {
    SCOPED_TRACE(std::string(f.what) + ", " + std::to_string(f.file.size()) + " bytes");
    const VoiceSet set = parse_voice_file(f.file);
    EXPECT_EQ(set.status, f.status);
    EXPECT_TRUE(set.voices.empty());
    EXPECT_FALSE(set.ok());
  }
}

TEST(VoiceFiles, AWadLumpIsFoundByItsWholeNameAndTheLastOfANameWins) {
  // Two lumps are named GENMIDI, and between them is GENMIDIX, which fills all 8 characters of a
  // name.
  const Bytes wad = wad_file("PWAD", {{"GENMIDI", Bytes{1, 2}}, {"GENMIDIX", Bytes{3}}, {"GENMIDI", Bytes{4, 5, 6}}});
  const LumpFind genmidi = find_wad_lump(wad, "GENMIDI");
  ASSERT_TRUE(genmidi.found);
  // The later GENMIDI wins.
  EXPECT_EQ(Bytes(genmidi.bytes.begin(), genmidi.bytes.end()), (Bytes{4, 5, 6}));
  const LumpFind longer = find_wad_lump(wad, "GENMIDIX");
  ASSERT_TRUE(longer.found);
  EXPECT_EQ(Bytes(longer.bytes.begin(), longer.bytes.end()), Bytes{3});
  // A prefix of a name does not match.
  EXPECT_FALSE(find_wad_lump(wad, "GENMID").found);
  EXPECT_EQ(find_wad_lump(wad, "DMXGUS").status, "ERROR: NO DMXGUS LUMP IN THE WAD!");
  // Four bytes of magic, with no room for the count and directory offset.
  EXPECT_EQ(find_wad_lump(Bytes{'I', 'W', 'A', 'D'}, "GENMIDI").status, "ERROR: FILE IS NOT A WAD!");
}

// The one-lump WAD is what the reader finds the lump in, byte for byte, and nothing else beside it.
TEST(VoiceFiles, AOneLumpWadHoldsTheLumpWhole) {
  const struct {
    std::string name;
    Bytes lump;
    std::string found_as;
  } cases[] = {
      {"GENMIDI", Bytes{1, 2, 3, 4, 5}, "GENMIDI"},
      {"EMPTY", Bytes{}, "EMPTY"},
      {"LONGNAME", Bytes(300, 7), "LONGNAME"},
      {"TOOLONGNAME", Bytes{9}, "TOOLONGN"},  // a directory entry holds 8 characters
  };
  for (const auto& c : cases) {
    const Bytes wad = write_one_lump_wad(c.name, c.lump);
    // The result is a 12-byte header, one 16-byte entry and the lump, with nothing else.
    EXPECT_EQ(wad.size(), static_cast<size_t>(wad_header_size + wad_entry_size) + c.lump.size()) << c.name;
    // The bytes match the fixture's WAD with the name cut to 8 characters.
    EXPECT_EQ(wad, wad_file("PWAD", {{c.found_as, c.lump}})) << c.name;
    const LumpFind found = find_wad_lump(wad, c.found_as);
    ASSERT_TRUE(found.found) << c.name << ": " << found.status;
    EXPECT_EQ(Bytes(found.bytes.begin(), found.bytes.end()), c.lump) << c.name;
    EXPECT_FALSE(find_wad_lump(wad, "DMXGUS").found) << c.name;
  }
}

// The General MIDI bank the program is built with: Freedoom's GENMIDI lump, 128 instruments in
// General MIDI's order and 47 drums.
TEST(VoiceFiles, TheInstalledFreedoomWadGivesTheGeneralMidiBank) {
  const Bytes wad = read_file(freedoom_wad_path);
  ASSERT_FALSE(wad.empty()) << freedoom_wad_path << " is not installed (Debian package freedoom: make deps)";
  const VoiceSet set = parse_voice_file(wad);
  ASSERT_EQ(set.status, "");
  EXPECT_EQ(set.format, VoiceFormat::wad);
  // 175 voices: 128 instruments and 47 drums.
  ASSERT_EQ(set.voices.size(), static_cast<size_t>(op2_voice_count));
  EXPECT_EQ(set.voices[0].name, "Acoustic Grand Piano");
  EXPECT_EQ(set.voices[127].name, "Gunshot");
  EXPECT_EQ(set.voices[128].name, "Acoustic Bass Drum");
  EXPECT_EQ(set.voices[174].name, "Open Triangle");
  for (int i = 0; i < 128; ++i) {
    SCOPED_TRACE(set.voices[i].name);
    const FmVoice& v = set.voices[i];
    // The record's 0xC0 byte and its copy must agree.
    EXPECT_EQ(v.record[5], v.record[11]);  // the 0xC0 copy
    // The high nibble of 0x60 is the attack rate; a carrier with 0 here would never sound.
    EXPECT_GT(carrier_of(v).r60 >> 4, 0) << "every instrument's carrier attacks";
    // Wave selects above 3 are not OPL2 waveforms.
    EXPECT_LE(modulator_of(v).rE0, 3);
    EXPECT_LE(carrier_of(v).rE0, 3);
  }
}

// sbiload's and playmidi's bank: 128 SBI records of 52 bytes, the first "SBI", the rest "2OP".
TEST(VoiceFiles, AnInstalledStdSbBankGivesItsVoices) {
  Bytes file;
  for (const char* path : {"/usr/share/sounds/opl3/std.sb", "/etc/playmidi/std.sb"})
    if (file.empty()) file = read_file(path);
  ASSERT_FALSE(file.empty()) << "no std.sb installed (Debian package alsa-tools: make deps)";
  const VoiceSet set = parse_voice_file(file);
  ASSERT_EQ(set.status, "");
  EXPECT_EQ(set.format, VoiceFormat::sbi_bank);
  ASSERT_EQ(set.voices.size(), 128u);
  // The name keeps its trailing spaces as the file stores them.
  EXPECT_EQ(set.voices[0].name, "AcouGrandPiano  ");
  // A record from a real file, checked in full, so the order of SBI bytes in the record is tested
  // against data not built by these tests.
  EXPECT_EQ(set.voices[0].record, (Record{2, 0x01, 0x1B, 0xC3, 0x23, 0x1E, 0x02, 0x10, 0x08, 0x92, 0x62, 0x1E, 0x01}));
  EXPECT_EQ(set.voices[127].name.substr(0, 7), "Gunshot");
  for (const FmVoice& v : set.voices) EXPECT_EQ(v.record[5], v.record[11]);
}

}  // namespace
}  // namespace nw::testing
