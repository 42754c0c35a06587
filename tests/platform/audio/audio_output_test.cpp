// What the sound hardware stand-in sounds like, measured on its rendered output.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "audio_measure.h"
#include "platform/audio/audio_engine.h"
#include "playback/sound_ops.h"

namespace nw {
namespace {

using test::amplitude_at;
using test::peak;
using test::pitch_hz;
using test::render_frames;
using test::rms;
using test::side;

// The voice a new instrument gets: a plain FM tone with a sustained envelope.
constexpr std::array<uint8_t, 13> default_voice = {0x02, 0x01, 0x10, 0xF0, 0x77, 0x00, 0x00,
                                                   0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};

// A bare sine from the carrier: the modulator fully attenuated and added, not modulating.
constexpr std::array<uint8_t, 13> sine_voice = {0x02, 0x01, 0x3F, 0xF0, 0x77, 0x01, 0x00,
                                                0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};

constexpr double opl_native_hz = 49716.0;
// A keyed-off, fully released chip rests at 0 and -1 (its output is ones' complement): silence.
constexpr double resting_chip = 1.0;

void key_on_preview(SoundPorts& ports, const std::array<uint8_t, 13>& voice, uint16_t word) {
  prepare_chip_for_preview(ports);
  load_voice(ports, 0, voice.data());
  set_frequency(ports, 0, word, key_on_bits);
}

void speaker_tone(SoundPorts& ports, uint16_t divisor) {
  ports.speaker_tone_mode();
  ports.speaker_divisor(divisor);
  ports.speaker_on();
}

struct AtRate : ::testing::TestWithParam<uint32_t> {};

TEST_P(AtRate, FmPreviewOfA4SoundsAtTheChipsFrequency) {
  AudioEngine engine(GetParam());
  key_on_preview(engine, default_voice, 0x1241);  // block 4, F-number 0x241
  const auto out = render_frames(engine, GetParam());
  const double expected = opl_native_hz * 0x241 / 65536.0;  // 437.7 Hz
  const double measured = pitch_hz(side(out, 0, GetParam() / 10), GetParam(), 100, 2000);
  EXPECT_NEAR(measured, expected, expected * 0.005);
  EXPECT_EQ(side(out, 0), side(out, 1));  // one chip: mono
}

TEST_P(AtRate, SpeakerDivisorsSoundAtTheTimersFrequency) {
  struct Case {
    uint16_t divisor;
    double hz;
  };
  // 0x0A98 is the table's A of octave 4; 0 counts 65536, the lowest tone the timer makes.
  for (const Case c : {Case{0x0A98, 440.0}, Case{0x0000, 1193182.0 / 65536}, Case{0xFFFF, 1193182.0 / 65535},
                       Case{0x012E, 1193182.0 / 0x012E}}) {
    AudioEngine engine(GetParam());
    speaker_tone(engine, c.divisor);
    const auto out = render_frames(engine, GetParam() * 2);
    const double measured = pitch_hz(side(out, 0, GetParam() / 10), GetParam(), c.hz / 1.5, c.hz * 1.5);
    EXPECT_NEAR(measured, c.hz, c.hz * 0.005) << std::hex << c.divisor;
    EXPECT_EQ(side(out, 0), side(out, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, AtRate, ::testing::Values(48000u, 44100u));

TEST(AudioOutput, SilencedChannelAndSpeakerOffAreSilent) {
  AudioEngine engine(48000);
  key_on_preview(engine, default_voice, 0x1241);
  speaker_tone(engine, 0x0A98);
  ASSERT_GT(rms(side(render_frames(engine, 4800), 0)), 1000.0);
  silence_channel(engine, 0);
  engine.speaker_off();
  // Full attenuation is immediate; the release that follows runs the envelope out.
  render_frames(engine, 24000);
  const auto after = side(render_frames(engine, 4800), 0);
  EXPECT_LE(peak(after), resting_chip);
}

TEST(AudioOutput, SpeakerSitsBesideOneFmChannel) {
  AudioEngine fm(48000), speaker(48000);
  key_on_preview(fm, default_voice, 0x1241);
  speaker_tone(speaker, 0x0A98);
  const double fm_level = rms(side(render_frames(fm, 24000), 0, 4800));
  const double speaker_level = rms(side(render_frames(speaker, 24000), 0, 4800));
  const double difference_db = 20 * std::log10(speaker_level / fm_level);
  EXPECT_LT(std::abs(difference_db), 3.0) << "FM " << fm_level << ", speaker " << speaker_level;
}

TEST(AudioOutput, LeftChipIsHeardLeftOnlyInStereo) {
  AudioEngine engine(48000);
  engine.set_opl_stereo(true);
  prepare_chip_for_preview(engine);
  load_voice(engine, 0, default_voice.data(), OplChip::left);
  set_frequency(engine, 0, 0x1241, key_on_bits, OplChip::left);
  const auto out = render_frames(engine, 9600);
  EXPECT_GT(rms(side(out, 0)), 1000.0);
  EXPECT_EQ(peak(side(out, 1)), 0.0);

  // The same writes in mono are heard alike on both sides.
  AudioEngine mono(48000);
  prepare_chip_for_preview(mono);
  load_voice(mono, 0, default_voice.data(), OplChip::left);
  set_frequency(mono, 0, 0x1241, key_on_bits, OplChip::left);
  const auto mono_out = render_frames(mono, 9600);
  EXPECT_GT(rms(side(mono_out, 0)), 1000.0);
  EXPECT_EQ(side(mono_out, 0), side(mono_out, 1));
}

TEST(AudioOutput, ANoteHeldInMonoDoesNotSoundFromTheRightChipLater) {
  AudioEngine engine(48000);
  key_on_preview(engine, default_voice, 0x1241);  // both chips, only the left one heard
  render_frames(engine, 4800);
  key_off(engine, 0);
  engine.set_opl_stereo(true);
  const auto out = render_frames(engine, 48000);
  // The left chip releases its note; the right chip never played it and stays quiet.
  EXPECT_GT(peak(side(out, 0)), 1000.0);
  EXPECT_LE(peak(side(out, 1)), resting_chip);
  // Its registers are still those written: a key-on sounds the voice on the right too.
  set_frequency(engine, 0, 0x1241, key_on_bits, OplChip::right);
  const auto right = side(render_frames(engine, 9600), 1, 960);
  EXPECT_NEAR(pitch_hz(right, 48000, 100, 2000), opl_native_hz * 0x241 / 65536.0, 2.0);
}

// Second harmonic against fundamental of a carrier playing wave `wave` at F-number 0x241 block 4.
double second_harmonic_ratio(AudioEngine& engine) {
  const auto tone = side(render_frames(engine, 19200), 0, 2400);
  const double f = opl_native_hz * 0x241 / 65536.0;
  return amplitude_at(tone, 48000, 2 * f) / amplitude_at(tone, 48000, f);
}

TEST(AudioOutput, WaveSelectIsIgnoredUntilRegister1Bit5IsSet) {
  AudioEngine engine(48000);
  auto half_sine = sine_voice;
  half_sine[12] = 0x01;  // carrier waveform 1
  key_on_preview(engine, half_sine, 0x1241);
  EXPECT_LT(second_harmonic_ratio(engine), 0.02);  // still a sine

  engine.opl_write(0x01, 0x20);  // the enable brings the written waveform in
  EXPECT_GT(second_harmonic_ratio(engine), 0.3);

  engine.opl_write(0x01, 0x00);  // and clearing it forces sines again
  EXPECT_LT(second_harmonic_ratio(engine), 0.02);
}

TEST(AudioOutput, RewritingTheSameSpeakerDivisorEveryTickChangesNothing) {
  AudioEngine plain(48000), rewritten(48000);
  speaker_tone(plain, 0x0A98);
  speaker_tone(rewritten, 0x0A98);
  std::vector<int16_t> a, b;
  for (int tick = 0; tick < 100; ++tick) {
    const auto pa = render_frames(plain, 683);
    rewritten.speaker_divisor(0x0A98);
    const auto pb = render_frames(rewritten, 683);
    a.insert(a.end(), pa.begin(), pa.end());
    b.insert(b.end(), pb.begin(), pb.end());
  }
  EXPECT_EQ(a, b);
}

TEST(AudioOutput, ANewSpeakerNoteStaysInsideTheWaveformsRange) {
  // Tone mode restarts the period wherever it was; the edge is band-limited like any other, so a
  // run of quick notes adds no spikes beyond the square wave's own small overshoot.
  AudioEngine engine(48000);
  speaker_tone(engine, 0x0A98);
  double worst = 0;
  const uint16_t notes[] = {0x0A98, 0x0970, 0x08E8, 0x11D1, 0x012E, 0x054C};
  for (int i = 0; i < 60; ++i) {
    engine.speaker_tone_mode();
    engine.speaker_divisor(notes[i % 6]);
    engine.speaker_on();
    worst = std::max(worst, peak(side(render_frames(engine, 97 + i), 0)));
  }
  EXPECT_LT(worst, 1.2 * 2900);
}

TEST(AudioOutput, HighSpeakerNotesDoNotAlias) {
  // B of octave 7 (divisor 0x012E, 3950 Hz): its 9th, 11th and 13th harmonics lie above 24 kHz
  // and would fold back to 12449, 4551 and 3351 Hz, between the tone's own harmonics, in a naive
  // square wave (at 1/9, 1/11 and 1/13 of the fundamental). Band-limited edges keep them well
  // below that, and the lower they fold, where the ear is keenest, the further below.
  AudioEngine engine(48000);
  speaker_tone(engine, 0x012E);
  const auto tone = side(render_frames(engine, 48000), 0, 4800);
  const double f = 1193182.0 / 0x012E;
  const double fundamental = amplitude_at(tone, 48000, f);
  struct Case {
    int harmonic;
    double of_naive;
  };
  for (const Case c : {Case{9, 0.2}, Case{11, 0.05}, Case{13, 0.05}}) {
    const double folded = std::abs(48000 - c.harmonic * f);
    EXPECT_LT(amplitude_at(tone, 48000, folded) / fundamental, c.of_naive / c.harmonic) << c.harmonic;
  }
}

}  // namespace
}  // namespace nw
