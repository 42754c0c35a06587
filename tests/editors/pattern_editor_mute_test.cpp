// The pattern editor's mute, solo and edit-step keys through the whole tracker: what the STATUS
// line says, what the song-play screen then lets through to the chip, and where the cursor goes.
#include <gtest/gtest.h>

#include "editors/pattern_editor_fixture.h"
#include "platform/audio/audio_engine.h"
#include "screen/text.h"

namespace nw::test {
namespace {

using namespace pattern_grid;

const std::string shift_f1 = key::extended(key::shift_f1), shift_f2 = key::extended(key::shift_f2);

TrackMutes muted(const std::vector<int>& tracks) {
  TrackMutes m;
  for (int t : tracks) m = toggle_mute(m, t);
  return m;
}

// Keys that take the cursor from track 0 to the first character of `track`.
Keys to_track(int track) { return repeat(right(), 8 * track); }

struct PatternMutes : PatternEditorTest {
  std::string last_status() const {
    return read_trimmed(seen.back().data(), main_screen::status_x, main_screen::status_y, 65, 12);
  }
  // "tick channel" for every key-on the player's tick wrote since the last call.
  std::vector<std::string> key_ons() {
    std::vector<std::string> out;
    for (const PortEvent& e : machine.engine().take_recording())
      if (e.in_tick && e.op == PortOp::opl_write && e.reg >= 0xB0 && e.reg <= 0xB8 && (e.value & 0x20) != 0)
        out.push_back(std::to_string(e.tick) + " " + std::to_string(e.reg - 0xB0));
    return out;
  }
  // Every port write outside the player's tick since the last call, without times.
  std::vector<std::string> writes_outside_tick() {
    std::vector<std::string> out;
    for (const PortEvent& e : machine.engine().take_recording())
      if (!e.in_tick)
        out.push_back(std::to_string(static_cast<int>(e.op)) + ":" + std::to_string(e.reg) + "=" +
                      std::to_string(e.value));
    return out;
  }
  // P on the main screen, Escape after `frames`.
  void play_song(int frames) {
    machine.press("P");
    machine.press(escape(), frames);
    run();
  }
};

struct MuteKeyCase {
  const char* name;
  Keys keys;
  std::vector<int> muted;
  std::string status;
};

void PrintTo(const MuteKeyCase& c, std::ostream* os) { *os << c.name; }

class MuteKeys : public PatternMutes, public ::testing::WithParamInterface<MuteKeyCase> {};

TEST_P(MuteKeys, MuteAndSoloTheCursorsTrack) {
  start(2, 4);
  edit(GetParam().keys);
  EXPECT_EQ(program.session.muted_tracks, muted(GetParam().muted));
  EXPECT_EQ(last_status(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    PatternEditor, MuteKeys,
    ::testing::Values(MuteKeyCase{"f9_mutes", to_track(1) + Keys{fkey(9)}, {1}, "TRACK 02 MUTED"},
                      MuteKeyCase{"f9_again_unmutes", to_track(1) + Keys{fkey(9), fkey(9)}, {}, "TRACK 02 HEARD"},
                      MuteKeyCase{"f9_on_two_tracks", Keys{fkey(9)} + to_track(3) + Keys{fkey(9)}, {0, 3},
                                  "TRACK 04 MUTED"},
                      MuteKeyCase{"f10_solos", to_track(2) + Keys{fkey(10)}, {0, 1, 3}, "TRACK 03 SOLO"},
                      MuteKeyCase{"f10_again_brings_all_back", to_track(2) + Keys{fkey(10), fkey(10)}, {},
                                  "ALL TRACKS HEARD"},
                      MuteKeyCase{"f10_over_other_mutes", Keys{fkey(9)} + to_track(2) + Keys{fkey(9), fkey(10)},
                                  {0, 1, 3}, "TRACK 03 SOLO"},
                      MuteKeyCase{"f10_after_f9_unmuted_the_rest", to_track(1) + Keys{fkey(10)} + to_track(1) +
                                                                       Keys{fkey(9)},
                                  {0, 3}, "TRACK 03 HEARD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternMutes, MutedTrackIsSilentOnTheSongPlayScreenAndTheOthersKeepTheirTicks) {
  start(2, 3);
  // Track t strikes on row t; track t sounds on channel 2 - t. Four ticks a row.
  for (int t = 0; t < 3; ++t) set_cell(0, t, t, Cell{0x41, 0, 0, 0});
  machine.engine().set_recording(true);
  play_song(30);
  EXPECT_EQ(key_ons(), (std::vector<std::string>{"0 2", "4 1", "8 0"}));

  edit(to_track(1) + Keys{fkey(9)});
  play_song(30);
  EXPECT_EQ(key_ons(), (std::vector<std::string>{"0 2", "8 0"}));

  edit(Keys{fkey(10)});  // track 0 alone
  play_song(30);
  EXPECT_EQ(key_ons(), (std::vector<std::string>{"0 2"}));

  edit(Keys{fkey(10)});
  play_song(30);
  EXPECT_EQ(key_ons(), (std::vector<std::string>{"0 2", "4 1", "8 0"}));
}

struct PreviewCase {
  const char* name;
  int device;
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewWithMutes : public PatternMutes, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewWithMutes, SoundsAsWithoutMutes) {
  start(GetParam().device, 2);
  machine.engine().set_recording(true);
  edit(Keys{"Q"});
  const std::vector<std::string> heard = writes_outside_tick();
  ASSERT_FALSE(heard.empty());
  // The note goes into the muted track (a speaker song has only the one).
  edit(Keys{fkey(9), down(), "Q"});
  ASSERT_EQ(program.session.muted_tracks, muted({0}));
  EXPECT_EQ(writes_outside_tick(), heard);
}

INSTANTIATE_TEST_SUITE_P(PatternEditor, PreviewWithMutes,
                         ::testing::Values(PreviewCase{"speaker", 1}, PreviewCase{"adlib", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternMutes, ShiftF1AndShiftF2StepTheEditStepWithinZeroToSixteen) {
  start(2, 1);
  edit(repeat(shift_f2, 3));
  EXPECT_EQ(program.session.edit_step, 3);
  EXPECT_EQ(last_status(), "EDIT STEP 03");
  edit(repeat(shift_f1, 5));
  EXPECT_EQ(program.session.edit_step, 0);
  EXPECT_EQ(last_status(), "EDIT STEP 00");
  edit(repeat(shift_f2, 20));
  EXPECT_EQ(program.session.edit_step, 16);
  EXPECT_EQ(last_status(), "EDIT STEP 16");
}

struct StepCase {
  const char* name;
  int step;
  Keys keys;                    // from row 0, field 0
  std::vector<int> note_rows;   // rows whose cell the keys changed
  int final_row;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class EditStep : public PatternMutes, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EditStep, MovesTheCursorDownAfterANoteOrDigit) {
  const StepCase& c = GetParam();
  start(2, 1);
  program.session.edit_step = c.step;
  edit(c.keys);
  std::vector<int> changed;
  for (int row = 0; row < rows_per_pattern; ++row)
    if (cell(0, row, 0) != Cell{}) changed.push_back(row);
  EXPECT_EQ(changed, c.note_rows);
  // The row on the cursor line as the user saw it before Escape.
  EXPECT_EQ(read_text(seen.back().data(), row_number_x, cursor_line_y, 2, text_colour), zero_padded(c.final_row, 2));
}

INSTANTIATE_TEST_SUITE_P(
    PatternEditor, EditStep,
    ::testing::Values(StepCase{"zero_stays_put", 0, Keys{"Q", "W"}, {0}, 0},
                      StepCase{"one_row", 1, Keys{"Q", "W", "E"}, {0, 1, 2}, 3},
                      StepCase{"four_rows", 4, Keys{"Q", "W"}, {0, 4}, 8},
                      StepCase{"stops_at_row_63", 4, repeat(down(), 61) + Keys{"Q", "W"}, {61, 63}, 63},
                      // A space clears the note and a key that is no piano key does nothing: no move.
                      StepCase{"space_and_other_keys_stay", 2, Keys{"Q", " ", "X", "W"}, {0, 2}, 4},
                      // A digit on the instrument, effect or parameter moves on as well.
                      StepCase{"digits", 2, Keys{right(), right(), right(), "1", "2", right(), right(), "7"},
                               {0, 2, 4}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nw::test
