#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "song/song.h"
#include "song/song_layout.h"

namespace nw {

// One FM voice as an instrument record holds it, so a voice read from any file goes into a song
// with set_voice_byte and set_name unchanged:
//   0 voice type (fm_voice_type)   1..6 modulator 0x20 0x40 0x60 0x80, the channel's 0xC0, 0xE0
//   7..12 carrier 0x20 0x40 0x60 0x80, a copy of 0xC0 (never sent), 0xE0
// The name is the file's, as long as the file allows (the song keeps the first 20 bytes).
struct FmVoice {
  std::array<uint8_t, fm_voice_size> record{};
  std::string name;
  bool operator==(const FmVoice&) const = default;
};

// The register bytes of one operator, by register.
struct OperatorRegisters {
  uint8_t r20 = 0, r40 = 0, r60 = 0, r80 = 0, rE0 = 0;
};
FmVoice make_fm_voice(const OperatorRegisters& modulator, const OperatorRegisters& carrier, uint8_t rC0,
                      std::string name);
OperatorRegisters modulator_of(const FmVoice& voice);
OperatorRegisters carrier_of(const FmVoice& voice);
inline uint8_t channel_c0(const FmVoice& voice) { return voice.record[5]; }

// Puts the voice and its name (the first 20 bytes) into InstrumentRecord `instrument` (1..64)
// through the song's edit operations: the caller's UserAction makes it one undo step.
void put_voice(Song& song, int instrument, const FmVoice& voice);
// The voice InstrumentRecord `instrument` holds, under the instrument's name.
FmVoice voice_of_instrument(const Song& song, int instrument);

enum class VoiceFormat { none, sbi, sbi_bank, ibk, adlib_bnk, adlib_ins, dmx_op2, opli, wad };
// The format's name as --dump prints it ("SBI", "IBK", ...).
std::string_view voice_format_name(VoiceFormat format);

// What a file of FM voices holds: its voices in the file's order (a bank's empty slots included,
// so a voice's place is its program number), or no voice and the STATUS line that says why.
struct VoiceSet {
  std::vector<FmVoice> voices;
  VoiceFormat format = VoiceFormat::none;
  std::string status;
  bool ok() const { return !voices.empty(); }
};

// What the program says about an instrument file it cannot read (beside file_too_short).
inline constexpr std::string_view not_an_instrument_file = "ERROR: FILE IS NOT AN INSTRUMENT FILE!";
inline constexpr std::string_view voice_values_out_of_range = "ERROR: VOICE VALUES OUT OF RANGE!";
inline constexpr std::string_view bank_offsets_outside = "ERROR: BANK OFFSETS POINT OUTSIDE THE FILE!";
inline constexpr std::string_view bank_holds_no_voice = "ERROR: BANK HOLDS NO VOICE!";
inline constexpr std::string_view unknown_opli_version = "ERROR: OPLI VERSION IS NOT KNOWN!";
VoiceSet voice_refusal(std::string_view reason);
// A name field of a file: its bytes up to the first zero.
std::string name_from_field(std::span<const uint8_t> field);

// Any instrument file, told apart by its content, never by its name:
//   SBI        "SBI" 1A (or 1D), 32-byte name, 11 register bytes, padding to 52; longer files are
//              read as one voice, unless they are whole 52-byte records each with its own "SBI" or
//              "2OP" magic (the banks of 128 such records that sbiload and playmidi ship)
//   IBK        "IBK" 1A, 128 records of 16 bytes (the SBI's 11 bytes first), 128 names of 9 bytes
//   AdLib BNK  "ADLIB-" at 2, named 30-byte voice records
//   AdLib INS  no magic: 54 or 80 bytes of 16-bit fields, every one within its range
//   DMX OP2    "#OPL_II#", 175 records of 36 bytes, 175 names of 32 bytes (the first voice of each)
//   OPLI       "WOPL3-INST" 0, one instrument of the OPL3 bank editor's format (its first voice)
//   WAD        "IWAD" or "PWAD": the DMX OP2 bank in its GENMIDI lump
// A file that is none of these, is cut short or holds values no register can take gives no voice.
VoiceSet parse_voice_file(std::span<const uint8_t> file);

// The 52-byte SBI file of one voice (the name cut to 31 characters).
inline constexpr int sbi_file_size = 52;
std::vector<uint8_t> write_sbi(const FmVoice& voice);
// The 3204-byte IBK file of the first 128 voices; slots past the last voice are silent and unnamed
// (names cut to 8 characters).
inline constexpr int ibk_voice_count = 128;
inline constexpr int ibk_file_size = 4 + ibk_voice_count * (16 + 9);
std::vector<uint8_t> write_ibk(std::span<const FmVoice> voices);

// The built-in General MIDI bank: Debian's freedoom package (BSD licence) ships its GENMIDI lump.
inline constexpr std::string_view freedoom_wad_path = "/usr/share/games/doom/freedoom2.wad";
inline constexpr int op2_voice_count = 175;
inline constexpr int op2_first_drum_key = 35;
// The most of a file read as an instrument file: a WAD with the GENMIDI lump is tens of MB.
inline constexpr size_t voice_file_read_limit = size_t{64} << 20;  // 128 melodic instruments, then 47 drums (keys 35..81)

}  // namespace nw
