// Note starts and voice loads, read from the register-write log with tick numbers.
#include <gtest/gtest.h>

#include "sequencer_test_support.h"

namespace nw::test {
namespace {

using K = PlayerKind;

// The eleven writes of a voice load into channel 3 (operators at 0x08 and 0x0B), in their order.
std::vector<std::string> voice_into_channel_3(uint64_t tick) {
  const std::string t = std::to_string(tick) + " ";
  return {t + "28=21", t + "2B=31", t + "48=10", t + "4B=05", t + "68=F0", t + "6B=F1",
          t + "88=77", t + "8B=67", t + "C3=0E", t + "E8=01", t + "EB=02"};
}

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class NoteStart : public ::testing::TestWithParam<LogCase> {};

TEST_P(NoteStart, WritesTheNoteInItsTick) { EXPECT_EQ(play_case(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Sequencer, NoteStart,
    ::testing::Values(
        // C-4 is block 4, F-number 0x157: keyed off by the row step, on again by the tick step.
        LogCase{"fm_key_off_then_on", K::fm, 1, {{0, 0, 0, 0x41}}, 5, {"0 B0=00", "0 A0=57", "0 B0=31"}},
        // Semitone 13 and every note byte from 0x80 have no entry: block 0, F-number 0, keyed on.
        LogCase{"fm_notes_without_entry",
                K::fm,
                1,
                {{0, 0, 0, 0x4D}, {0, 1, 0, 0x80}, {0, 2, 0, 0xFF}},
                9,
                {"0 B0=00", "0 A0=00", "0 B0=20", "4 B0=00", "4 A0=00", "4 B0=20", "8 B0=00", "8 A0=00", "8 B0=20"}},
        // The first cell of a row goes to the highest slot; the tick step writes from the highest down.
        LogCase{"fm_first_cell_to_highest_slot",
                K::fm,
                3,
                {{0, 0, 0, 0x41}, {0, 0, 2, 0x4A}},
                1,
                {"0 B2=00", "0 B0=00", "0 A2=57", "0 B2=31", "0 A0=41", "0 B0=32"}},
        // The speaker: tone mode and gate with the note, the divisor every tick; the player's copy
        // of octave 0 C holds 0xFEFF.
        LogCase{"speaker_divisor_every_tick",
                K::speaker,
                1,
                {{0, 0, 0, 0x41}, {0, 1, 0, 0x01}},
                5,
                {"0 tone", "0 on", "0 div=11D1", "1 div=11D1", "2 div=11D1", "3 div=11D1", "4 tone", "4 on",
                 "4 div=FEFF"}},
        // Before any note the slot holds 0x000F; a note without an entry gives divisor 0.
        LogCase{"speaker_start_value_and_no_entry",
                K::speaker,
                1,
                {{0, 1, 0, 0x8C}},
                5,
                {"0 div=000F", "1 div=000F", "2 div=000F", "3 div=000F", "4 tone", "4 on", "4 div=0000"}}),
    case_name);

class VoiceLoad : public ::testing::TestWithParam<LogCase> {};

TEST_P(VoiceLoad, LoadsOnlyFmVoices) { EXPECT_EQ(play_case(GetParam()), GetParam().expected); }

VoiceBytes with_type(uint8_t type) {
  VoiceBytes v = test_voice;
  v[0] = type;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Sequencer, VoiceLoad,
    ::testing::Values(
        // Track 0 of four sounds on channel 3: key off, the voice, then the frequency.
        LogCase{"type_2_loads_between_key_off_and_frequency", K::fm, 4, {{0, 0, 0, 0x41, 1}}, 1,
                join({{"0 B3=00"}, voice_into_channel_3(0), {"0 A3=57", "0 B3=31"}}), 4,
                {{1, test_voice}}},
        LogCase{"type_1_loads_nothing", K::fm, 4, {{0, 0, 0, 0x41, 1}}, 1, {"0 B3=00", "0 A3=57", "0 B3=31"}, 4,
                {{1, with_type(1)}}},
        LogCase{"type_0_loads_nothing", K::fm, 4, {{0, 0, 0, 0x41, 1}}, 1, {"0 B3=00", "0 A3=57", "0 B3=31"}, 4,
                {{1, with_type(0)}}},
        // The last record sits at the end of the instrument area.
        LogCase{"instrument_64", K::fm, 4, {{0, 0, 0, 0x41, 64}}, 1,
                join({{"0 B3=00"}, voice_into_channel_3(0), {"0 A3=57", "0 B3=31"}}), 4, {{64, test_voice}}},
        // An instrument alone reloads the voice under the sounding note: no key off, no frequency.
        LogCase{"instrument_without_note", K::fm, 4, {{0, 0, 0, 0x41}, {0, 1, 0, 0, 1}}, 5,
                join({{"0 B3=00", "0 A3=57", "0 B3=31"}, voice_into_channel_3(4)}), 4, {{1, test_voice}}},
        // Command 5 runs after the load, so its level replaces the voice's operator-2 level.
        LogCase{"volume_after_instrument", K::fm, 4, {{0, 0, 0, 0x41, 1, 0x5, 0x3F}}, 1,
                join({{"0 B3=00"}, voice_into_channel_3(0), {"0 4B=3F", "0 A3=57", "0 B3=31"}}), 4,
                {{1, test_voice}}},
        // The speaker player has no voices.
        LogCase{"speaker_ignores_instrument", K::speaker, 1, {{0, 0, 0, 0x41, 1}}, 1, {"0 tone", "0 on", "0 div=11D1"},
                4, {{1, test_voice}}}),
    case_name);

TEST(SequencerTriggers, SetByNotesAndTakenOnce) {
  TestSong song;
  song.tracks = 3;
  // Several notes in track 0 (slot 2) before the screen looks; one note in track 2 (slot 0).
  song.put({{0, 0, 0, 0x41}, {0, 1, 0, 0x42}, {0, 2, 0, 0x43}, {0, 0, 2, 0x4A}});
  PlayRig rig;
  rig.start(song, PlayerKind::fm);
  rig.run_ticks(12);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 2), 255);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 2), 0);  // one flash for the three notes
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 1), 0);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 0), 255);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, -1), 0);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 18), 0);

  // A trigger the screen did not take survives the stop and the next start.
  rig.run_ticks(70 * 4);  // the pattern repeats: track 0 starts notes again
  rig.stop();
  TestSong quiet;
  quiet.tracks = 3;
  rig.start(quiet, PlayerKind::fm);
  rig.run_ticks(4);
  EXPECT_EQ(take_trigger(rig.engine, rig.seq, 2), 255);
  rig.stop();
}

}  // namespace
}  // namespace nw::test
