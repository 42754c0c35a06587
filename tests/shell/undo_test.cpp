// Undo and redo through the whole tracker: every kind of edit undone to the start and redone to
// the end, compared as the song file the program would save; the modified mark and the window
// title; the closes that ask when there is something to lose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_dialog_fixture.h"
#include "files/nwt_format.h"
#include "platform/keyboard.h"
#include "screen/screen_layout.h"
#include "shell/menu_commands.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

constexpr int name_field_x = 152, name_field_y = 136;  // in the FILES BOX

struct Undo : TrackerFixture {
  TempFolder folder;

  std::vector<uint8_t> song_file() { return write_nwt(program.song); }
  void undo(int times = 1) { for (int i = 0; i < times; ++i) machine.press(std::string(1, key::undo)); }
  void redo(int times = 1) { for (int i = 0; i < times; ++i) machine.press(std::string(1, key::redo)); }
  void save_as(const std::string& base, int menu_slot) {
    click_menu(menu_slot);
    machine.click(name_field_x, name_field_y);
    machine.type(base);
    machine.press("\r");
    machine.press("O");
  }
  // Clicks in the FM voice editor's panel.
  void click_fm_switch() { machine.click(80, 125); }
  void click_fm_arrow(int side, int row, int down) { machine.click((side == 0 ? 56 : 135) + 12 * down + 5, 135 + 9 * row); }
  void click_fm_exit() { machine.click(10, 125); }
  uint8_t record_byte(int instrument, int index) {
    return program.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(instrument) + index));
  }
};

TEST_F(Undo, EveryKindOfEditUndoneToTheStartAndRedoneToTheEnd) {
  open_song(1, 4, 1);  // ADL, four tracks
  run();
  ASSERT_EQ(program.song.tracks, 4);
  // A track file to load later, saved from the still empty song (saving changes nothing).
  save_as("RIFF", slot_save_track);
  run();
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "RIFF.TRK"));
  const std::vector<uint8_t> start = song_file();
  EXPECT_FALSE(program.history.modified());

  // The panel: LENGTH, NUM PATT, PATTERN at position 1, RESTART, SPEED, and the song's name.
  click_arrow(2);
  click_arrow(6);
  click_arrow(6);
  click_arrow(0);  // POSITION 1
  click_arrow(4);  // PATTERN 1 there
  click_arrow(8);
  click_arrow(16);
  machine.click(100, 103);
  machine.type("tune");
  machine.press("\r");
  // The pattern editor: notes, digits, Insert, Delete, F7 and F8.
  click_menu(slot_edit);
  machine.type("Q");
  machine.press_extended(key::down);
  machine.type("E");
  for (int i = 0; i < 4; ++i) machine.press_extended(key::right);
  machine.type("2");  // instrument's low digit
  machine.press_extended(key::right);
  machine.type("C");  // effect
  machine.press_extended(key::f7);
  machine.press_extended(key::insert);
  machine.press_extended(key::up);
  machine.press_extended(key::del);
  for (int i = 0; i < 8; ++i) machine.press_extended(key::right);
  machine.press_extended(key::f8);
  machine.press(std::string(1, key::escape));
  // The FM voice of instrument 3 (the typed digit chose 2): on, and a step of two of its values.
  click_arrow(10);
  click_menu(slot_instrument);
  click_fm_switch();
  click_fm_arrow(0, 1, 0);
  click_fm_arrow(1, 2, 0);  // the right grid's third row
  click_fm_exit();
  // NUM PATT down clears pattern 2, which holds nothing: then a track loaded into pattern 1.
  click_arrow(7);
  click_menu(slot_load_track);
  machine.click(name_field_x, name_field_y);
  machine.type("RIFF");
  machine.press("\r");
  machine.press("O");
  run();
  ASSERT_TRUE(machine.script_done());
  const std::vector<uint8_t> end = song_file();
  ASSERT_NE(end, start);
  ASSERT_EQ(record_byte(3, 0), fm_voice_type);
  ASSERT_EQ(program.song.pattern_count, 2);
  EXPECT_TRUE(program.history.modified());
  EXPECT_EQ(machine.title(), "NOTEWRIGHT *");
  const size_t steps = program.history.steps();
  EXPECT_GE(steps, 18u);

  undo(static_cast<int>(steps));
  run();
  EXPECT_EQ(song_file(), start);
  EXPECT_FALSE(program.history.modified());
  EXPECT_EQ(machine.title(), "NOTEWRIGHT");
  undo();
  run();
  EXPECT_EQ(program.status_message, "");  // shown and emptied: "NOTHING TO UNDO"
  EXPECT_EQ(song_file(), start);

  redo(static_cast<int>(steps));
  run();
  EXPECT_EQ(song_file(), end);
  EXPECT_TRUE(program.history.modified());
}

TEST_F(Undo, ThePatternEditorShowsTheCellItUndoes) {
  open_song(1, 2, 1);  // ADL, two tracks
  click_menu(slot_edit);
  machine.type("Q");  // C-0 at row 0, track 0
  for (int i = 0; i < 9; ++i) machine.press_extended(key::down);
  for (int i = 0; i < 8; ++i) machine.press_extended(key::right);  // track 1, row 9
  machine.press(std::string(1, key::undo));
  machine.call([&] {
    EXPECT_EQ(program.song.pattern_store.at(cell_offset(2, 0, 0, 0)), 0);
    // The grid shows row 0 on the cursor line again: its number in the row-number column.
    EXPECT_EQ(read_text(screen(), layout::row_number_column.x, layout::cursor_line_y, 2, layout::white), "00");
  });
  machine.press(std::string(1, key::redo));
  machine.press(std::string(1, key::escape));
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.pattern_store.at(cell_offset(2, 0, 0, 0)), 0x01);
}

TEST_F(Undo, AnUndoBackToTheSavedSongClearsTheMark) {
  open_song(1, 1, 1);
  click_arrow(2);  // LENGTH 2
  save_as("MARK", slot_save_nwt);
  run();
  EXPECT_FALSE(program.history.modified());
  EXPECT_EQ(machine.title(), "NOTEWRIGHT - MARK.NWT");
  click_arrow(16);  // SPEED
  run();
  EXPECT_TRUE(program.history.modified());
  EXPECT_EQ(machine.title(), "NOTEWRIGHT - MARK.NWT *");
  undo();
  run();
  EXPECT_FALSE(program.history.modified());
  EXPECT_EQ(machine.title(), "NOTEWRIGHT - MARK.NWT");
  undo();  // before the save: changed from the file again
  run();
  EXPECT_TRUE(program.history.modified());
  EXPECT_EQ(program.song.song_length, 1);
}

TEST_F(Undo, ClosesAskExactlyWhenThereIsSomethingToLose) {
  open_song(1, 1, 1);
  click_device(1);  // nothing changed: closes at once
  run();
  EXPECT_EQ(program.song.active_device, 0);

  open_song(0, 1, 1);
  click_arrow(2);
  click_device(1);
  machine.press("C");  // CANCEL: the song stays
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(program.song.song_length, 2);
  click_device(1);
  machine.press("O");  // OK: closed without saving
  run();
  EXPECT_EQ(program.song.active_device, 0);
  EXPECT_FALSE(program.history.can_undo());  // a new song starts an empty history

  // Closing the window asks too: CANCEL keeps the song, OK ends the program.
  open_song(0, 1, 1);
  click_arrow(2);
  machine.close_window();
  machine.press("C");
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_TRUE(machine.script_done());
  click_device(1);
  machine.press("O");
  run();
  ASSERT_EQ(program.song.active_device, 0);
  machine.close_window();  // nothing to lose: at once
  machine.click(300, 150);  // never reached
  run();
  EXPECT_FALSE(machine.script_done());
}

TEST_F(Undo, QuitWithChangesAsksAndCancelKeepsTheSong) {
  // QUIT asks either way; CANCEL keeps the program running.
  open_song(0, 1, 1);
  click_arrow(2);
  click_menu(slot_quit);
  machine.press("C");
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 2);
}

}  // namespace
}  // namespace nw::test
