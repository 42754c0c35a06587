/*
 * Checks the low-level sound operations by recording every port operation the engine receives and
 * comparing the OPL register writes with expected register/value lists. The fixture turns
 * recording on, and each call to writes() drains the recording. Each check therefore sees only the
 * writes made since the previous one.
 */
#include "playback/sound_ops.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "song/song_layout.h"

namespace nw {
namespace {

using Writes = std::vector<std::pair<int, int>>;  // register, value

struct SoundOps : ::testing::Test {
  AudioEngine engine{48000};
  SoundOps() { engine.set_recording(true); }
  // The OPL writes recorded since the last call, in order, all to `chip`.
  Writes writes(OplChip chip = OplChip::both) {
    Writes w;
    for (const PortEvent& e : engine.take_recording()) {
      EXPECT_EQ(e.op, PortOp::opl_write);
      EXPECT_EQ(e.chip, chip);
      w.emplace_back(e.reg, e.value);
    }
    return w;
  }
};

// Every byte tells where it came from: byte i holds 0xA0 + i.
constexpr uint8_t voice[13] = {0x02, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC};

TEST_F(SoundOps, LoadVoiceSendsOperatorPairsInOrderAndNeverByte11) {
  load_voice(engine, 0, voice);
  // Byte 0 and byte 11 (0xAB) never appear. Modulator bytes go to operator offset 0, carrier bytes
  // to offset 3, and byte 5 goes to the 0xC0 register.
  EXPECT_EQ(writes(), (Writes{{0x20, 0xA1}, {0x23, 0xA7}, {0x40, 0xA2}, {0x43, 0xA8}, {0x60, 0xA3}, {0x63, 0xA9},
                              {0x80, 0xA4}, {0x83, 0xAA}, {0xC0, 0xA5}, {0xE0, 0xA6}, {0xE3, 0xAC}}));
  // Channel 8's modulator at 0x12 gives 0x20 + 0x12 = 0x32. Its 0xC0 register is 0xC8.
  load_voice(engine, 8, voice, OplChip::right);  // operators 0x12 and 0x15
  EXPECT_EQ(writes(OplChip::right),
            (Writes{{0x32, 0xA1}, {0x35, 0xA7}, {0x52, 0xA2}, {0x55, 0xA8}, {0x72, 0xA3}, {0x75, 0xA9},
                    {0x92, 0xA4}, {0x95, 0xAA}, {0xC8, 0xA5}, {0xF2, 0xA6}, {0xF5, 0xAC}}));
}

TEST_F(SoundOps, EachChannelReachesItsOwnCarrier) {
  const int carriers[9] = {0x43, 0x44, 0x45, 0x4B, 0x4C, 0x4D, 0x53, 0x54, 0x55};
  for (int c = 0; c < 9; ++c) {
    set_volume(engine, c, 0x2A);
    EXPECT_EQ(writes(), (Writes{{carriers[c], 0x2A}})) << c;
  }
}

TEST_F(SoundOps, FrequencyKeyAndSilence) {
  // Low byte 0x41 goes to 0xA3. High byte 0x12 combined with key_on_bits gives 0x32, so
  // key_on_bits adds 0x20, as the zero case below confirms.
  set_frequency(engine, 3, 0x1241, key_on_bits);
  EXPECT_EQ(writes(), (Writes{{0xA3, 0x41}, {0xB3, 0x32}}));
  set_frequency(engine, 3, 0x1E87, 0x00, OplChip::left);
  EXPECT_EQ(writes(OplChip::left), (Writes{{0xA3, 0x87}, {0xB3, 0x1E}}));
  set_frequency(engine, 0, 0x0000, key_on_bits);  // block 0, F-number 0, keyed on
  EXPECT_EQ(writes(), (Writes{{0xA0, 0x00}, {0xB0, 0x20}}));
  key_off(engine, 7);
  EXPECT_EQ(writes(), (Writes{{0xB7, 0x00}}));
  silence_channel(engine, 5);
  // The key-off comes first, then channel 5's carrier (0x4D) is set to full attenuation.
  EXPECT_EQ(writes(), (Writes{{0xB5, 0x00}, {0x4D, 0xFF}}));
}

TEST_F(SoundOps, PrepareChipForPreview) {
  prepare_chip_for_preview(engine);
  EXPECT_EQ(writes(), (Writes{{0xB0, 0x00}, {0x01, 0x00}, {0x04, 0x00}, {0x08, 0x00}, {0xBD, 0xC0}}));
}

TEST_F(SoundOps, FmVoiceComesFromTheInstrumentRecord) {
  Buffer header;
  for (int i = 0; i < 13; ++i) header.at(static_cast<uint16_t>(instrument_record_offset(5) + i)) = voice[i];
  // Byte 13 lies past the voice, so the copy must not pick it up.
  header.at(static_cast<uint16_t>(instrument_record_offset(5) + 13)) = 0x55;  // past the voice
  const auto copy = fm_voice_of(header, 5);
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), voice));
  // Record 4 was never written, so it reads back as all zeros.
  EXPECT_EQ(fm_voice_of(header, 4), (std::array<uint8_t, 13>{}));
}

}  // namespace
}  // namespace nw
