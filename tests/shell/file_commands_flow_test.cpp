#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_dialog_fixture.h"
#include "module_maker.h"
#include "platform/keyboard.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "files/error_report.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Places inside the FILES BOX (see the dialog's own tests).
constexpr int row_x = 198;
constexpr int row_y(int i) { return 72 + 6 * i; }
constexpr int name_field_x = 152, name_field_y = 136;

// The whole tracker, started in a folder of the test's own files.
struct FileFlows : TrackerFixture {
  TempFolder folder;

  // In the pattern editor: notes from the piano keys, one row down after each.
  void notes(const std::string& piano_keys) {
    for (char k : piano_keys) {
      machine.type(std::string(1, k));
      machine.press_extended(key::down);
    }
  }
  void edit(const std::vector<std::string>& keys) {
    click_menu(slot_edit);
    for (const std::string& k : keys) machine.press(k);
  }
  void leave_editor() { machine.press(std::string(1, key::escape)); }
  void type_name(const std::string& base) {
    machine.click(name_field_x, name_field_y);
    machine.type(base);
    machine.press("\r");
    machine.press("O");
  }
  void pick_row(int i) {
    machine.click(row_x, row_y(i));
    machine.click(row_x, row_y(i));
  }

  Bytes store(const Buffer& b) { return Bytes(b.bytes.begin(), b.bytes.end()); }
  // The panel of values with the device buttons, as pixels.
  Bytes panel_pixels() {
    Bytes out;
    for (int y = 0; y < 110; ++y) out.insert(out.end(), screen() + 320 * y, screen() + 320 * y + 120);
    return out;
  }
  uint8_t note_at(int pattern, int row, int track) {
    return program.song.pattern_store.at(cell_offset(program.song.tracks, pattern, row, track));
  }
};

TEST_F(FileFlows, SaveNwtCloseAndLoadNwtBringTheSongBack) {
  open_song(1, 1, 1);  // ADL, one voice
  edit({});
  notes("qet");
  leave_editor();
  machine.type("S");
  type_name("flow");
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(machine.script_done());
  ASSERT_EQ(note_at(0, 2, 0) & 15, 7);  // the notes went in: C, D#, F#
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "FLOW.NWT"));
  EXPECT_TRUE(status_line_shows("SAVED FLOW.NWT"));
  const Bytes patterns = store(program.song.pattern_store), header = store(program.song.song_header);
  const Bytes panel = panel_pixels();
  EXPECT_TRUE(device_lit(2));

  click_device(1);  // close the song
  run();
  ASSERT_EQ(program.song.active_device, 0);
  EXPECT_FALSE(device_lit(2));
  machine.type("L");
  machine.type("O");  // the box offers FLOW.NWT: taken as it is
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(store(program.song.pattern_store), patterns);
  EXPECT_EQ(store(program.song.song_header), header);
  EXPECT_EQ(panel_pixels(), panel);  // every value, and ADL lit again
  EXPECT_EQ(program.session.marked_track, 0);
  EXPECT_EQ(program.song_file_base, "FLOW");
}

TEST_F(FileFlows, AnSbProSongLoadedClosedAndStartedAgainKeepsItsVoicesAndSaves) {
  open_song(2, 9, 2);  // SBP, nine voices: 18 tracks
  machine.type("S");
  type_name("stereo");
  click_device(2);  // close
  machine.type("L");
  machine.type("O");  // STEREO.NWT, offered by the box
  run();
  ASSERT_EQ(program.song.tracks, 18);
  EXPECT_EQ(field(panel::voices_y), "009");  // nine voices, not the eighteen tracks
  EXPECT_EQ(field(panel::device_y), "SBP");

  click_device(2);  // close, and start again with what the panel now says
  click_device(2);
  machine.type("S");
  type_name("again");
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.tracks, 18);
  EXPECT_EQ(program.session.voices, 9);
  EXPECT_TRUE(status_line_shows("SAVED AGAIN.NWT"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "AGAIN.NWT"));
}

TEST_F(FileFlows, ASaveThatCannotBeMadeSaysWhy) {
  open_song(1, 2, 1);  // ADL, two tracks
  run();
  program.song.tracks = 19;  // what no file can hold, however a song came to it
  machine.type("S");
  type_name("wide");
  run();
  EXPECT_TRUE(status_line_shows("ERROR: A SONG FILE HOLDS 18 TRACKS AT MOST!"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "WIDE.NWT"));
}

TEST_F(FileFlows, LoadModMakesAnAdlibSongOfFourVoices) {
  const Bytes module = make_module({{0, 0, 0, 0x21, 1}, {1, 4, 3, 0x35, 2}});
  std::ofstream(folder.path() / "song.mod", std::ios::binary)
      .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  click_menu(slot_load_mod);
  pick_row(2);  // ".", "..", SONG.MOD
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(field(panel::device_y), "ADL");
  EXPECT_EQ(field(panel::voices_y), "004");
  EXPECT_EQ(field(panel::pattern_count_y), "002");
  EXPECT_TRUE(device_lit(2));
  EXPECT_FALSE(device_lit(1));
  EXPECT_EQ(note_at(1, 4, 3), 0x35);
  EXPECT_TRUE(status_line_shows("2 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES"));
}

TEST_F(FileFlows, LoadModOfAMissingFileLeavesNoSongAndSaysSo) {
  click_menu(slot_load_mod);
  type_name("missing");
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 0);
  EXPECT_TRUE(status_line_shows(error_text(error::file_not_found)));  // "K-DOS: ERROR N° 53 FOUND!"
  EXPECT_EQ(field(panel::device_y), "SPK");
  EXPECT_EQ(field(panel::voices_y), "001");
  for (int device = 1; device <= 3; ++device) EXPECT_FALSE(device_lit(device)) << device;
  // Still no song: the DEVICE arrows act, the position arrows do not.
  click_arrow(12);
  click_arrow(0);
  run();
  EXPECT_EQ(field(panel::device_y), "ADL");
  EXPECT_EQ(field(panel::position_y), "000");
}

TEST_F(FileFlows, SaveTracThenLoadTracIntoAnotherPatternsMarkedTrack) {
  open_song(1, 2, 1);  // ADL, two tracks
  edit({key::extended(key::f7)});  // mark pattern 0, track 0
  notes("qwe");
  leave_editor();
  click_menu(slot_save_track);
  type_name("riff");
  click_arrow(6);  // NUM PATT 2
  click_arrow(4);  // PATTERN 1
  std::vector<std::string> to_track_1(8, key::extended(key::right));
  to_track_1.push_back(key::extended(key::f7));  // mark pattern 1, track 1
  edit(to_track_1);
  leave_editor();
  click_menu(slot_load_track);
  pick_row(2);  // ".", "..", RIFF.TRK
  run();
  EXPECT_TRUE(machine.script_done());
  ASSERT_EQ(program.session.current_pattern, 1);
  EXPECT_EQ(program.session.marked_track, 1 * 256 + 1);
  for (int row = 0; row < 64; ++row) {
    EXPECT_EQ(note_at(1, row, 1), note_at(0, row, 0)) << row;
    EXPECT_EQ(note_at(1, row, 0), 0) << row;
  }
  EXPECT_NE(note_at(0, 1, 0), 0);
  EXPECT_TRUE(status_line_shows(""));
}

TEST_F(FileFlows, SaveModWritesAModuleThatLoadsBackWithTheSameNotes) {
  open_song(1, 4, 1);  // ADL, four tracks
  edit({});
  notes("qsg");
  leave_editor();
  click_menu(slot_save_mod);
  type_name("out");
  run();
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "OUT.MOD"));
  const Bytes patterns = store(program.song.pattern_store);

  click_device(1);  // close: a module keeps only the notes, so the song still counts as not saved
  machine.press("O");
  click_menu(slot_load_mod);
  pick_row(2);  // ".", "..", OUT.MOD
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_TRUE(status_line_shows(""));
  for (int row = 0; row < 64; ++row) {
    const uint16_t at = cell_offset(4, 0, row, 0);
    EXPECT_EQ(program.song.pattern_store.at(at), patterns[at]) << row;
    EXPECT_EQ(program.song.pattern_store.at(at + cell_instrument), patterns[at + cell_instrument]) << row;
  }
  EXPECT_NE(note_at(0, 2, 0), 0);
}

}  // namespace
}  // namespace nw::test
