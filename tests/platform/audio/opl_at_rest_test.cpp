// A silent chip is carried on by the cheap path; what it plays afterwards must not tell.
#include "platform/audio/opl_at_rest.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/audio/opl_pair.h"

namespace nw {
namespace {

constexpr uint32_t rate_hz = 48000;
constexpr std::array<uint8_t, 9> first_operator = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

struct RawChip {
  opl3_chip chip{};
  explicit RawChip(uint32_t rate = rate_hz) { OPL3_Reset(&chip, rate); }
  int16_t full() {
    int16_t buf[2];
    OPL3_GenerateResampled(&chip, buf);
    return buf[0];
  }
  std::vector<int16_t> resting(size_t frames) {
    std::vector<int16_t> left(frames);
    opl_generate_at_rest_resampled(chip, left);
    return left;
  }
};

// Random voices on all nine channels, with feedback, every waveform, vibrato and tremolo (deep or
// not) and every frequency multiple; releases fast enough to reach silence within a second.
template <typename Write>
void load_random_voices(std::mt19937& rng, Write write) {
  write(0x01, 0x20);
  for (const uint8_t base : first_operator) {
    for (const uint8_t op : {base, static_cast<uint8_t>(base + 3)}) {
      write(0x20 + op, rng() & 0xFF);
      write(0x40 + op, rng() & 0xFF);
      write(0x60 + op, (rng() & 0xFF) | 0x88);
      write(0x80 + op, (rng() & 0xF0) | 0x0C | (rng() & 3));
      write(0xE0 + op, rng() & 3);
    }
  }
  for (int c = 0; c < 9; ++c) write(0xC0 + c, rng() & 0x0F);
  write(0xBD, rng() & 0xC0);
}

template <typename Write>
void strike_random_notes(std::mt19937& rng, Write write, bool key_on) {
  for (int c = 0; c < 9; ++c) {
    write(0xA0 + c, rng() & 0xFF);
    write(0xB0 + c, (rng() & 0x1F) | (key_on ? 0x20 : 0));
  }
}

void expect_same_state(const opl3_chip& full, const opl3_chip& rest, int seed) {
  EXPECT_EQ(full.timer, rest.timer) << seed;
  EXPECT_EQ(full.tremolopos, rest.tremolopos) << seed;
  EXPECT_EQ(full.tremolo, rest.tremolo) << seed;
  EXPECT_EQ(full.vibpos, rest.vibpos) << seed;
  EXPECT_EQ(full.noise, rest.noise) << seed;
  EXPECT_EQ(full.samplecnt, rest.samplecnt) << seed;
  EXPECT_EQ(full.writebuf_samplecnt, rest.writebuf_samplecnt) << seed;
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(full.mixbuff[side], rest.mixbuff[side]) << seed;
    EXPECT_EQ(full.samples[side], rest.samples[side]) << seed;
    EXPECT_EQ(full.oldsamples[side], rest.oldsamples[side]) << seed;
  }
  for (int s = 0; s < 36; ++s) {
    const opl3_slot& a = full.slot[s];
    const opl3_slot& b = rest.slot[s];
    EXPECT_EQ(a.pg_phase, b.pg_phase) << seed << " operator " << s;
    EXPECT_EQ(a.out, b.out) << seed << " operator " << s;
    EXPECT_EQ(a.prout, b.prout) << seed << " operator " << s;
    EXPECT_EQ(a.fbmod, b.fbmod) << seed << " operator " << s;
    EXPECT_EQ(a.eg_rout, b.eg_rout) << seed << " operator " << s;
    EXPECT_EQ(a.eg_gen, b.eg_gen) << seed << " operator " << s;
  }
}

// Two chips that get the same writes: `full` always runs the full core, `rest` the cheap path
// through the silences it is given.
struct TwinChips {
  RawChip full;
  RawChip rest;
  void write(int reg, int value) {
    OPL3_WriteReg(&full.chip, static_cast<uint16_t>(reg), static_cast<uint8_t>(value));
    OPL3_WriteReg(&rest.chip, static_cast<uint16_t>(reg), static_cast<uint8_t>(value));
  }
  // Random notes on every channel for `frames`, then released until the full chip rests: both
  // play the same.
  void play_and_release(std::mt19937& rng, uint32_t frames) {
    auto both = [this](int reg, int value) { write(reg, value); };
    strike_random_notes(rng, both, true);
    for (uint32_t i = 0; i < frames; ++i) ASSERT_EQ(full.full(), rest.full());
    strike_random_notes(rng, both, false);
    for (int i = 0; i < 4 * int{rate_hz} && !opl_chip_at_rest(full.chip); ++i) ASSERT_EQ(full.full(), rest.full());
  }
  // `frames` of silence or more, the cheap path in buffers of 1 to `longest_buffer` frames: both
  // must play the same and end in the same state.
  void expect_same_silence(std::mt19937& rng, size_t frames, uint32_t longest_buffer, int seed) {
    std::vector<int16_t> heard_full, heard_rest;
    while (heard_rest.size() < frames) {
      const std::vector<int16_t> buffer = rest.resting(1 + rng() % longest_buffer);
      heard_rest.insert(heard_rest.end(), buffer.begin(), buffer.end());
      while (heard_full.size() < heard_rest.size()) heard_full.push_back(full.full());
    }
    EXPECT_EQ(heard_full, heard_rest) << seed;
    EXPECT_TRUE(opl_chip_at_rest(rest.chip)) << seed;
    expect_same_state(full.chip, rest.chip, seed);
  }
};

TEST(OplAtRest, KnowsASilentChipFromASoundingOne) {
  RawChip c;
  EXPECT_TRUE(opl_chip_at_rest(c.chip));  // power-on
  auto write = [&](int reg, int value) {
    OPL3_WriteReg(&c.chip, static_cast<uint16_t>(reg), static_cast<uint8_t>(value));
  };
  write(0x20, 0x01);
  write(0x23, 0x01);
  write(0x63, 0xF4);  // fast attack, slow decay
  write(0x83, 0x06);  // a release of some milliseconds
  write(0xA0, 0x41);
  EXPECT_TRUE(opl_chip_at_rest(c.chip)) << "registers alone make no sound";
  write(0xB0, 0x31);
  EXPECT_FALSE(opl_chip_at_rest(c.chip)) << "key down";
  for (int i = 0; i < 4800; ++i) c.full();
  write(0xB0, 0x11);
  c.full();
  EXPECT_FALSE(opl_chip_at_rest(c.chip)) << "releasing";
  for (uint32_t i = 0; i < rate_hz && !opl_chip_at_rest(c.chip); ++i) c.full();
  EXPECT_TRUE(opl_chip_at_rest(c.chip)) << "released";
  write(0xBD, 0x20);
  EXPECT_FALSE(opl_chip_at_rest(c.chip)) << "rhythm mode";
}

// Two chips get the same writes; through the silence one runs the full core and the other the
// cheap path. Their state, what they play in the silence and after new notes must not differ.
TEST(OplAtRest, FollowsTheFullCoreSampleForSampleThroughASilenceAndTheNextNotes) {
  for (int seed = 1; seed <= 16; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    TwinChips twins;
    RawChip& full = twins.full;
    RawChip& rest = twins.rest;
    auto write = [&](int reg, int value) { twins.write(reg, value); };
    load_random_voices(rng, write);
    twins.play_and_release(rng, 2000 + rng() % 3000);
    ASSERT_TRUE(opl_chip_at_rest(full.chip)) << seed;
    // Long enough for every vibrato and tremolo step and a wrap of the 16-bit timer, in buffers
    // of every length up to one larger than the engine's.
    twins.expect_same_silence(rng, 70000 + rng() % 20000, 80, seed);
    strike_random_notes(rng, write, true);
    std::vector<int16_t> heard_full, heard_rest;
    for (int i = 0; i < 9600; ++i) {
      heard_full.push_back(full.full());
      heard_rest.push_back(rest.full());
    }
    EXPECT_EQ(heard_full, heard_rest) << seed;
  }
}

// A chip that never sounded moves nothing but its counters; so does one whose notes were all set
// back to frequency 0 (its phases then stop wherever they were, in the silent half or not).
// Across timer wraps and every tremolo and vibrato step, in buffers of every length, nothing may
// tell it from the full core, before or after the next notes.
TEST(OplAtRest, AStillChipKeepsItsCountersAsTheFullCoreDoes) {
  for (int seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    TwinChips twins;
    RawChip& full = twins.full;
    RawChip& rest = twins.rest;
    auto write = [&](int reg, int value) { twins.write(reg, value); };
    load_random_voices(rng, write);
    if (seed % 2 == 0) {  // odd seeds: from power-on
      twins.play_and_release(rng, 3000);
      for (int c = 0; c < 9; ++c) {
        write(0xA0 + c, 0);
        write(0xB0 + c, 0);
      }
    }
    ASSERT_TRUE(opl_chip_at_rest(full.chip)) << seed;
    twins.expect_same_silence(rng, 140000 + rng() % 20000, 300, seed);
    strike_random_notes(rng, write, true);
    for (int i = 0; i < 9600; ++i) ASSERT_EQ(full.full(), rest.full()) << seed << " sample " << i;
  }
}

// The chip pair as the engine uses it against a bare core that is rendered all the time: silence
// from power-on, a note, its release, a long rest and a new note, heard the same to the sample.
struct PairAgainstBareCore : ::testing::TestWithParam<bool> {};

TEST_P(PairAgainstBareCore, ANoteAfterARestSoundsAsOnAChipThatNeverStopped) {
  const bool stereo = GetParam();
  OplPair pair(rate_hz);
  RawChip bare[2];
  auto write = [&](int reg, int value) {
    for (int chip = 0; chip < 2; ++chip) {
      pair.write(chip, static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
      OPL3_WriteReg(&bare[chip].chip, static_cast<uint16_t>(reg), static_cast<uint8_t>(value));
    }
  };
  auto compare = [&](size_t frames, const char* stretch) {
    std::vector<int32_t> from_pair(frames * 2, 0);
    pair.render(stereo, from_pair);
    std::vector<int32_t> from_bare;
    for (size_t i = 0; i < frames; ++i) {
      const int16_t left = bare[0].full();
      from_bare.push_back(left);
      from_bare.push_back(stereo ? bare[1].full() : left);
    }
    EXPECT_EQ(from_pair, from_bare) << stretch;
  };
  compare(rate_hz / 2, "power-on silence");
  write(0x01, 0x20);
  const std::array<std::pair<int, int>, 11> voice = {{{0x20, 0x41}, {0x23, 0x01}, {0x40, 0x10}, {0x60, 0xF2},
                                                      {0x63, 0xF3}, {0x80, 0x15}, {0x83, 0x17}, {0xC0, 0x0C},
                                                      {0xE0, 0x00}, {0xBD, 0xC0}, {0xA0, 0x57}}};
  for (const auto& [reg, value] : voice) write(reg, value);
  write(0xB0, 0x32);
  compare(rate_hz / 4, "note");
  write(0xB0, 0x12);
  compare(rate_hz * 3, "release and rest");
  write(0xA0, 0x81);
  write(0xB0, 0x2D);
  compare(rate_hz / 2, "next note");
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, PairAgainstBareCore, ::testing::Bool());

}  // namespace
}  // namespace nw
