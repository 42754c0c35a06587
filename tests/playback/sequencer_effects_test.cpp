// Effect commands on both players, read from the port log. One track; C-4 is the FM word 0x1157
// and the speaker divisor 0x11D1; A-4 is 0x1241 and 0x0A98; B-4 on FM is 0x1287.
#include <gtest/gtest.h>

#include "sequencer_test_support.h"

namespace nw::test {
namespace {

using K = PlayerKind;

class Effect : public ::testing::TestWithParam<LogCase> {};

TEST_P(Effect, GivesItsLog) { EXPECT_EQ(play_case(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Arpeggio, Effect,
    ::testing::Values(
        // Around current_value, the sign flipping every tick, on through an empty row (000).
        LogCase{"fm_alternates_and_survives_000", K::fm, 1, {{0, 0, 0, 0x41, 0, 0x0, 0x05}, {0, 1, 0, 0, 0, 0x0, 0x00}},
                8, {"0 B0=00", "0 A0=5C", "0 B0=31", "1 A0=52", "1 B0=31", "2 A0=5C", "2 B0=31", "3 A0=52",
                    "3 B0=31", "4 A0=5C", "4 B0=31", "5 A0=52", "5 B0=31", "6 A0=5C", "6 B0=31", "7 A0=52", "7 B0=31"}},
        LogCase{"fm_ended_by_next_note", K::fm, 1, {{0, 0, 0, 0x41, 0, 0x0, 0x05}, {0, 1, 0, 0x4A}}, 6,
                {"0 B0=00", "0 A0=5C", "0 B0=31", "1 A0=52", "1 B0=31", "2 A0=5C", "2 B0=31", "3 A0=52", "3 B0=31",
                 "4 B0=00", "4 A0=41", "4 B0=32"}},
        LogCase{"speaker", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0x0, 0x05}}, 3,
                {"0 tone", "0 on", "0 div=11D6", "1 div=11CC", "2 div=11D6"}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Slide, Effect,
    ::testing::Values(
        // The speaker hears a slide on every tick: 1 raises the pitch (smaller divisor), 2 lowers it.
        LogCase{"speaker_1", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0x1, 0x10}}, 5,
                {"0 tone", "0 on", "0 div=11D1", "1 div=11C1", "2 div=11B1", "3 div=11A1", "4 div=1191"}},
        LogCase{"speaker_2", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0x2, 0x10}}, 5,
                {"0 tone", "0 on", "0 div=11D1", "1 div=11E1", "2 div=11F1", "3 div=1201", "4 div=1211"}},
        // On FM a slide alone writes nothing; the slid value goes out with the write that 3 causes.
        LogCase{"fm_2_reaches_chip_with_later_write", K::fm, 1,
                {{0, 0, 0, 0x41, 0, 0x2, 0x10}, {0, 1, 0, 0, 0, 0x3, 0x01}}, 8,
                {"0 B0=00", "0 A0=57", "0 B0=31", "4 A0=98", "4 B0=31"}},
        LogCase{"fm_1_reaches_chip_with_later_write", K::fm, 1,
                {{0, 0, 0, 0x41, 0, 0x1, 0x10}, {0, 1, 0, 0, 0, 0x4, 0x01}}, 8,
                {"0 B0=00", "0 A0=57", "0 B0=31", "4 A0=16", "4 B0=31"}},
        // A new note discards the slide: the write that 3 00 causes later carries the note's own value.
        LogCase{"fm_cleared_by_note", K::fm, 1,
                {{0, 0, 0, 0x41, 0, 0x2, 0x10}, {0, 1, 0, 0x41}, {0, 2, 0, 0, 0, 0x3, 0x00}}, 9,
                {"0 B0=00", "0 A0=57", "0 B0=31", "4 B0=00", "4 A0=57", "4 B0=31", "8 A0=57", "8 B0=31"}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Step, Effect,
    ::testing::Values(
        LogCase{"speaker_3_and_4", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0x3, 0x10}, {0, 1, 0, 0, 0, 0x4, 0x20}}, 5,
                {"0 tone", "0 on", "0 div=11E1", "1 div=11E1", "2 div=11E1", "3 div=11E1", "4 div=11C1"}},
        // The FM word is one number: steps carry out of the F-number into the block.
        LogCase{"fm_3_carries_into_block", K::fm, 1,
                {{0, 0, 0, 0x4C}, {0, 1, 0, 0, 0, 0x3, 0xFF}, {0, 2, 0, 0, 0, 0x3, 0xFF}}, 9,
                {"0 B0=00", "0 A0=87", "0 B0=32", "4 A0=86", "4 B0=33", "8 A0=85", "8 B0=34"}},
        // Below zero the word wraps; only block and F-number reach the chip.
        LogCase{"fm_4_wraps_below_zero", K::fm, 1, {{0, 0, 0, 0x01, 0, 0x4, 0xFF}, {0, 1, 0, 0, 0, 0x4, 0xFF}}, 5,
                {"0 B0=00", "0 A0=58", "0 B0=20", "4 A0=59", "4 B0=3F"}},
        // Only the low nibble of the effect byte is the command.
        LogCase{"high_nibble_ignored", K::fm, 1, {{0, 0, 0, 0x41, 0, 0x13, 0x10}}, 1,
                {"0 B0=00", "0 A0=67", "0 B0=31"}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Volume, Effect,
    ::testing::Values(
        LogCase{"fm_at_once", K::fm, 1, {{0, 0, 0, 0x41, 0, 0x5, 0x20}, {0, 1, 0, 0, 0, 0x5, 0x3F}}, 5,
                {"0 B0=00", "0 43=20", "0 A0=57", "0 B0=31", "4 43=3F"}},
        LogCase{"speaker_nothing", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0x5, 0x20}}, 1, {"0 tone", "0 on", "0 div=11D1"}}),
    case_name);

// The slide moves the value on; the retrigger period brings it back to the note's value.
INSTANTIATE_TEST_SUITE_P(
    Retrigger, Effect,
    ::testing::Values(
        LogCase{"fm_period_2", K::fm, 1, {{0, 0, 0, 0x41, 0, 0x2, 0x10}, {0, 1, 0, 0, 0, 0xA, 0x02}}, 9,
                {"0 B0=00", "0 A0=57", "0 B0=31", "4 A0=97", "4 B0=31", "5 A0=A7", "5 B0=31", "6 A0=57", "6 B0=31",
                 "7 A0=67", "7 B0=31", "8 A0=57", "8 B0=31"}},
        LogCase{"speaker_period_2", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0x2, 0x10}, {0, 1, 0, 0, 0, 0xA, 0x02}}, 9,
                {"0 tone", "0 on", "0 div=11D1", "1 div=11E1", "2 div=11F1", "3 div=1201", "4 div=1211", "5 div=1221",
                 "6 div=11D1", "7 div=11E1", "8 div=11D1"}}),
    case_name);

// B with 0, 1 and 128..255 reads a row on every tick; 2 every second tick.
INSTANTIATE_TEST_SUITE_P(
    Speed, Effect,
    ::testing::Values(
        LogCase{"fm_B00", K::fm, 1, {{0, 0, 0, 0x41, 0, 0xB, 0x00}, {0, 1, 0, 0x4A}, {0, 2, 0, 0x41}}, 3,
                {"0 B0=00", "0 A0=57", "0 B0=31", "1 B0=00", "1 A0=41", "1 B0=32", "2 B0=00", "2 A0=57", "2 B0=31"}},
        LogCase{"fm_B01", K::fm, 1, {{0, 0, 0, 0x41, 0, 0xB, 0x01}, {0, 1, 0, 0x4A}, {0, 2, 0, 0x41}}, 3,
                {"0 B0=00", "0 A0=57", "0 B0=31", "1 B0=00", "1 A0=41", "1 B0=32", "2 B0=00", "2 A0=57", "2 B0=31"}},
        LogCase{"fm_B80", K::fm, 1, {{0, 0, 0, 0x41, 0, 0xB, 0x80}, {0, 1, 0, 0x4A}, {0, 2, 0, 0x41}}, 3,
                {"0 B0=00", "0 A0=57", "0 B0=31", "1 B0=00", "1 A0=41", "1 B0=32", "2 B0=00", "2 A0=57", "2 B0=31"}},
        LogCase{"fm_BFF", K::fm, 1, {{0, 0, 0, 0x41, 0, 0xB, 0xFF}, {0, 1, 0, 0x4A}, {0, 2, 0, 0x41}}, 3,
                {"0 B0=00", "0 A0=57", "0 B0=31", "1 B0=00", "1 A0=41", "1 B0=32", "2 B0=00", "2 A0=57", "2 B0=31"}},
        LogCase{"fm_B02", K::fm, 1, {{0, 0, 0, 0x41, 0, 0xB, 0x02}, {0, 1, 0, 0x4A}, {0, 2, 0, 0x41}}, 5,
                {"0 B0=00", "0 A0=57", "0 B0=31", "2 B0=00", "2 A0=41", "2 B0=32", "4 B0=00", "4 A0=57", "4 B0=31"}},
        LogCase{"speaker_B80", K::speaker, 1, {{0, 0, 0, 0x41, 0, 0xB, 0x80}, {0, 1, 0, 0x4A}, {0, 2, 0, 0x41}}, 3,
                {"0 tone", "0 on", "0 div=11D1", "1 tone", "1 on", "1 div=0A98", "2 tone", "2 on", "2 div=11D1"}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    StopInstrument, Effect,
    ::testing::Values(
        // With the note: keyed off twice, and the frequency goes out without the key-on bit, also
        // when a later arpeggio writes it.
        LogCase{"fm_F02_with_note", K::fm, 1, {{0, 0, 0, 0x41, 0, 0xF, 0x02}, {0, 1, 0, 0, 0, 0x0, 0x05}}, 5,
                {"0 B0=00", "0 B0=00", "0 A0=57", "0 B0=11", "4 A0=5C", "4 B0=11"}},
        // On a sounding note: keyed off at once; the next note keys on again.
        LogCase{"fm_F02_later", K::fm, 1, {{0, 0, 0, 0x41}, {0, 1, 0, 0, 0, 0xF, 0x02}, {0, 2, 0, 0x4A}}, 9,
                {"0 B0=00", "0 A0=57", "0 B0=31", "4 B0=00", "8 B0=00", "8 A0=41", "8 B0=32"}},
        // The speaker gate goes off; the divisor is still written; the next note switches it on.
        LogCase{"speaker_F02", K::speaker, 1, {{0, 0, 0, 0x41}, {0, 1, 0, 0, 0, 0xF, 0x02}, {0, 2, 0, 0x4A}}, 9,
                {"0 tone", "0 on", "0 div=11D1", "1 div=11D1", "2 div=11D1", "3 div=11D1", "4 off", "4 div=11D1",
                 "5 div=11D1", "6 div=11D1", "7 div=11D1", "8 tone", "8 on", "8 div=0A98"}}),
    case_name);

// Commands without an effect, and parameters of F without a meaning, leave the log of the bare note.
TEST(SequencerEffects, UnusedCommandsDoNothing) {
  const std::pair<uint8_t, uint8_t> silent[] = {{0x6, 0x12}, {0x7, 0x12}, {0x8, 0x12}, {0x9, 0x12}, {0xD, 0x12},
                                                {0xE, 0x01}, {0xF, 0x03}, {0xF, 0xFF}, {0x0, 0x00}};
  for (PlayerKind player : {PlayerKind::fm, PlayerKind::speaker}) {
    const auto bare = play_case(LogCase{"bare", player, 1, {{0, 0, 0, 0x41}}, 9, {}});
    for (const auto& [command, parameter] : silent) {
      const auto log = play_case(LogCase{"silent", player, 1, {{0, 0, 0, 0x41, 0, command, parameter}}, 9, {}});
      EXPECT_EQ(log, bare) << "command " << int(command) << " parameter " << int(parameter);
    }
  }
}

// With no retrigger period the counter still wraps onto 0 after 256 ticks and brings the value back
// to the note's; a note does not restart the count.
TEST(SequencerEffects, RetriggerPeriodZeroResetsEvery256Ticks) {
  struct Case {
    std::vector<CellAt> cells;
    std::vector<std::string> expected;  // ticks 254..257
  } cases[] = {
      {{{0, 0, 0, 0x41, 0, 0x2, 0x01}}, {"254 div=12CF", "255 div=12D0", "256 div=11D1", "257 div=11D2"}},
      // The second note comes in tick 8; the count still wraps in tick 255: 0x0A98 + 247 = 0x0B8F.
      {{{0, 0, 0, 0x41}, {0, 1, 0, 0x4A, 0, 0x2, 0x01}},
       {"254 div=0B8E", "255 div=0B8F", "256 div=0A98", "257 div=0A99"}},
  };
  for (const Case& c : cases) {
    // Eight ticks a row: 258 ticks stay inside the one pattern.
    const auto log = play_case(LogCase{"period_0", PlayerKind::speaker, 1, c.cells, 258, {}, 8});
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()), c.expected);
  }
}

}  // namespace
}  // namespace nw::test
