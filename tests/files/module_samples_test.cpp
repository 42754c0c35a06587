#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "files/module_samples.h"
#include "files/voice_choice.h"
#include "sample_module.h"

namespace nw::test {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr double window_seconds = 128 / test_rate;  // the measure's steps

SampleProfile measured(const std::vector<int8_t>& data, bool looped) {
  SampleProfile p;
  measure_sample(data, looped, p);
  return p;
}

TEST(SampleMeasures, DecayIsTheTimeToFall12DecibelsAndALoopThatHoldsSustains) {
  // An amplitude falling by e every tau is 12 dB down after tau * ln 4.
  for (double tau : {0.02, 0.1, 0.4}) {
    SCOPED_TRACE(tau);
    const SampleProfile p = measured(sine(16000, 32, tau), false);
    EXPECT_NEAR(p.decay_seconds, tau * std::log(4.0), 2 * window_seconds);
  }
  // Never falling: a loop holds it on, without one the sound lasts until the sample ends.
  EXPECT_EQ(measured(sine(8000, 32, 0), true).decay_seconds, sustains);
  EXPECT_NEAR(measured(sine(8000, 32, 0), false).decay_seconds, 8000 / test_rate, 2 * window_seconds);
}

TEST(SampleMeasures, BrightnessCountsCrossingsAndNoiseIsToldFromPitch) {
  struct Case {
    double period;
    double crossings;
  };
  for (const Case& c : {Case{64, 2.0 / 64}, Case{16, 2.0 / 16}, Case{6, 2.0 / 6}}) {
    SCOPED_TRACE(c.period);
    const SampleProfile p = measured(sine(6000, c.period, 0), false);
    EXPECT_NEAR(p.brightness, c.crossings, 0.01);
    EXPECT_LT(p.noisiness, 0.1);
  }
  const SampleProfile hiss = measured(noise(6000, 0), false);
  EXPECT_GT(hiss.noisiness, 0.6);
  EXPECT_GT(hiss.brightness, 0.4);  // white noise changes sign every other sample
}

TEST(ModuleSamples, RecordsAndDataAreReadAfterTheHighestPattern) {
  const std::vector<TestSample> samples = {
      {"BassDrum", sine(2000, 80, 0.03)},
      {"strings", sine(4000, 24, 0), 1000, 3000},
      {"", {}},
      {"hat", noise(800, 0.01)},
  };
  const Bytes module = module_with_samples({{0, 0, 0, 0x21, 1}}, samples);
  const ModuleSamples p = module_sample_profiles(module);
  EXPECT_EQ(p[0].name, "BassDrum");
  EXPECT_EQ(p[0].length, 2000u);
  EXPECT_FALSE(p[0].looped());
  EXPECT_LT(p[0].decay_seconds, 0.1);
  EXPECT_EQ(p[1].loop_start, 1000u);
  EXPECT_EQ(p[1].loop_length, 3000u);
  EXPECT_TRUE(p[1].looped());
  EXPECT_EQ(p[1].decay_seconds, sustains);
  EXPECT_FALSE(p[2].has_sound());
  EXPECT_EQ(p[3].data_present, 800u);
  EXPECT_GT(p[3].noisiness, 0.5);
  EXPECT_EQ(p[4].name, "SAMPLE 5");  // the records make_module named
  EXPECT_FALSE(p[4].has_sound());

  // Cut inside the fourth sample's data: what the file holds is measured, the rest is missing.
  const Bytes cut(module.begin(), module.end() - 500);
  const ModuleSamples q = module_sample_profiles(cut);
  EXPECT_EQ(q[3].length, 800u);
  EXPECT_EQ(q[3].data_present, 300u);
  EXPECT_EQ(q[1].decay_seconds, sustains);
}

// The converted song plays its key speeds (a module's speed half as long again) at the module's
// own pace: 50 ticks a second, or 2/5 of its tempo.
TEST(ModuleSamples, TheTimerDivisorGivesTheModulesOwnPace) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> commands;  // F commands, in the order they play
    double ticks_per_second;
  };
  const Case cases[] = {
      {"no command: the song's 4 ticks a row last as 6 at 50 Hz", {}, 50.0 * 4 / 6},
      {"speed 6", {{0xF, 6}}, 50.0 * 9 / 6},
      {"speed 3", {{0xF, 3}}, 50.0 * 4 / 3},
      {"tempo 150 only", {{0xF, 150}}, 60.0 * 4 / 6},
      {"speed 6 then tempo 150", {{0xF, 6}, {0xF, 150}}, 60.0 * 9 / 6},
      {"the first of each counts", {{0xF, 8}, {0xF, 100}, {0xF, 4}, {0xF, 200}}, 40.0 * 12 / 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes module = make_module({});
    int row = 0;
    for (auto [effect, x] : c.commands) {
      const size_t at = 1084 + static_cast<size_t>(row++) * 16 + 4;
      module[at + 2] = static_cast<uint8_t>(effect);
      module[at + 3] = static_cast<uint8_t>(x);
    }
    EXPECT_EQ(module_timer_divisor(module), std::lround(1193182 / c.ticks_per_second));
  }
}

TEST(VoiceChoice, NameWordsSayTheFamily) {
  struct Case {
    const char* name;
    SoundFamily family;
  };
  const Case cases[] = {
      {"BassDrum 2", SoundFamily::kick},   {"bd.hard", SoundFamily::kick},      {"st-01:snare", SoundFamily::snare},
      {"SN 909", SoundFamily::snare},      {"closed hihat", SoundFamily::hihat}, {"HH open", SoundFamily::hihat},
      {"crash!", SoundFamily::cymbal},     {"tom lo", SoundFamily::tom},          {"slapbass", SoundFamily::bass},
      {"E.Piano", SoundFamily::piano},     {"Str.Soft", SoundFamily::strings},    {"warm pad", SoundFamily::pad},
      {"synth lead", SoundFamily::lead},   {"choir aah", SoundFamily::choir},     {"brass stab", SoundFamily::brass},
      {"dist gtr", SoundFamily::guitar},   {"organ 2", SoundFamily::organ},       {"flute", SoundFamily::flute},
      {"tubular bell", SoundFamily::bell}, {"conga", SoundFamily::pitched_percussion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundFamily f = SoundFamily::count;
    ASSERT_TRUE(family_from_name(c.name, f));
    EXPECT_EQ(f, c.family);
  }
  SoundFamily f = SoundFamily::count;
  for (const char* plain : {"", "regis parret", "custom", "st-01:sample7"}) EXPECT_FALSE(family_from_name(plain, f)) << plain;
}

TEST(VoiceChoice, AVoicesDecayComesFromItsEnvelopeRates) {
  const auto voice = [](uint8_t carrier_20, uint8_t carrier_60, uint8_t carrier_80, uint8_t c0 = 0,
                        uint8_t modulator_60 = 0xF0, uint8_t modulator_80 = 0xFF) {
    return make_fm_voice({0x00, 0x00, modulator_60, modulator_80, 0}, {carrier_20, 0x00, carrier_60, carrier_80, 0}, c0, "");
  };
  const double inf = sustains;
  struct Case {
    const char* what;
    FmVoice v;
    double seconds;
  };
  const Case cases[] = {
      // Rate r falls 96 dB in 39.28 s / 2^(r - 1).
      {"decay 15 to a low sustain", voice(0x00, 0xFF, 0xFF), 12 * 39.28 / 16384 / 96},
      {"decay 8 to a low sustain", voice(0x00, 0xF8, 0xFF), 12 * 39.28 / 128 / 96},
      {"held at 0 dB", voice(0x20, 0xF8, 0x0F), inf},
      {"not held: sustain 6 dB, then release 4", voice(0x00, 0xF8, 0x24), 6 * 39.28 / 128 / 96 + 6 * 39.28 / 8 / 96},
      {"no decay rate", voice(0x00, 0xF0, 0xFF), inf},
      {"additive: the longer operator", voice(0x00, 0xFF, 0xFF, 1, 0xF8, 0xFF), 12 * 39.28 / 128 / 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.seconds == inf)
      EXPECT_EQ(voice_decay_seconds(c.v), inf);
    else
      EXPECT_NEAR(voice_decay_seconds(c.v), c.seconds, 1e-9);
  }
}

TEST(VoiceChoice, RankCorrelationOfTiedAndEndlessValues) {
  const double inf = sustains;
  const std::vector<double> up = {0.1, 0.2, 0.3, inf}, same = {1, 2, 5, inf}, down = {9, 8, 7, 1};
  EXPECT_DOUBLE_EQ(rank_correlation(up, same), 1.0);
  EXPECT_DOUBLE_EQ(rank_correlation(up, down), -1.0);
  // Ties share their mean rank: ranks 1.5 1.5 3 4 against 1 2 3 4.
  const std::vector<double> tied = {0.1, 0.1, 0.3, inf};
  EXPECT_NEAR(rank_correlation(tied, same), 4.5 / std::sqrt(4.5 * 5), 1e-12);
}

// Any bank: the family's voices are chosen among by decay. A bank built here, of voices whose
// carriers fall at rates 1..15 under the General MIDI names, so every family finds voices.
TEST(VoiceChoice, ASampleGetsItsFamilysVoiceNearestInDecay) {
  std::vector<FmVoice> bank;
  for (int i = 0; i < op2_voice_count; ++i)
    bank.push_back(make_fm_voice({0, 0, 0xF0, 0xFF, 0}, {0, 0, static_cast<uint8_t>(0xF0 | (1 + i % 15)), 0xFF, 0}, 0,
                                 "V" + std::to_string(i)));
  SampleProfile kick;
  kick.name = "kick";
  kick.data_present = kick.length = 2000;
  kick.decay_seconds = 0.05;
  const VoiceChoice k = choose_voice_for_sample(kick, bank);
  EXPECT_TRUE(k.by_name);
  EXPECT_EQ(k.family, SoundFamily::kick);
  EXPECT_TRUE(k.bank_index == 128 + 36 - 35 || k.bank_index == 128 + 35 - 35) << k.bank_index;

  // Unnamed: a held loop is sustained, a short noise is a hi-hat; each nearest in decay.
  SampleProfile held;
  held.data_present = held.length = 8000;
  held.loop_length = 4000;
  held.decay_seconds = sustains;
  held.brightness = 0.1;
  EXPECT_EQ(choose_voice_for_sample(held, bank).family, SoundFamily::sustained);
  SampleProfile hat;
  hat.data_present = hat.length = 600;
  hat.decay_seconds = 0.03;
  hat.noisiness = 0.8;
  hat.brightness = 0.5;
  const VoiceChoice h = choose_voice_for_sample(hat, bank);
  EXPECT_FALSE(h.by_name);
  EXPECT_EQ(h.family, SoundFamily::hihat);
  for (int other : {128 + 42 - 35, 128 + 44 - 35, 128 + 46 - 35})
    EXPECT_LE(std::abs(std::log(voice_decay_seconds(bank[h.bank_index]) / 0.03)),
              std::abs(std::log(voice_decay_seconds(bank[other]) / 0.03)));
  // Without a bank there is nothing to choose.
  EXPECT_EQ(choose_voice_for_sample(hat, {}).bank_index, -1);
}

TEST(VoiceChoice, ByNameAVoiceOfThatNameElseTheFamilyElsePiano) {
  std::vector<FmVoice> bank(op2_voice_count, make_fm_voice({}, {0, 0, 0xF4, 0xFF, 0}, 0, "X"));
  bank[73].name = "Flute";
  bank[33].name = "Electric Bass (finger)";
  EXPECT_EQ(choose_voice_for_name("FLUTE", bank).bank_index, 73);
  EXPECT_EQ(choose_voice_for_name("electric bass finger", bank).bank_index, 33);
  EXPECT_EQ(choose_voice_for_name("fat bass", bank).bank_index, 33);  // the bass family's first
  EXPECT_EQ(choose_voice_for_name("mystery", bank).bank_index, 0);
}

}  // namespace
}  // namespace nw::test
