/*
 * Runs the file commands of the menu straight through perform_menu_command on a Program tied to a
 * headless machine, with no main loop. Each test first queues the clicks and keys that the FILES
 * BOX and any OK prompt will read, then calls the command, then checks the status message, the
 * song's bytes, the panel's pixels and the files in the test's temporary folder. Input must be
 * queued before the command runs, because the command reads it as it goes; a script that runs out
 * raises ProgramEnd, which command turns into a test failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/file_dialog.h"
#include "files/file_dialog_fixture.h"
#include "files/error_report.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/panel.h"
#include "program/program.h"
#include "song/song_layout.h"
#include "support/screen_reader.h"
#include "module_maker.h"

namespace nw {
namespace {

using Bytes = std::vector<uint8_t>;
using test::make_module;

// Places inside the FILES BOX (see the dialog's own tests).
constexpr int row_x = 198;
// The records are 6 pixels apart, starting at 72: row_y(2) = 84, the third record after "." and
// "..".
constexpr int row_y(int i) { return 72 + 6 * i; }
constexpr int name_field_x = 152, name_field_y = 136;
constexpr int ok_x = 130, ok_y = 146, cancel_x = 185, cancel_y = 146;

// Copies the buffer's bytes, so a state taken before a command can be compared with the state
// after it.
Bytes store_bytes(const Buffer& buffer) { return Bytes(buffer.bytes.begin(), buffer.bytes.end()); }

// Each test gets a fresh folder, machine and Program, so queued input and song state never carry
// over from one test to the next.
struct FileCommandsTest : ::testing::Test {
  test::TempFolder folder;
  HeadlessMachine headless;
  Program program{headless.machine()};

  // Sets has_mouse so the queued clicks are taken. It paints the sheet's top-left 119 by 109
  // pixels with colour 2 before the first refresh_panel, so the panel pixel comparisons start from
  // a known picture.
  void SetUp() override {
    program.pointer.has_mouse = 1;
    for (int y = 0; y < 109; ++y)
      for (int x = 0; x < 119; ++x) program.sprite_sheet_picture().at(static_cast<uint16_t>(320 * y + x)) = 2;
    refresh_panel(program);
  }

  // Creates or truncates the named file in the temporary folder and writes the bytes unchanged.
  void file(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes file_bytes(const std::string& name) {
    std::ifstream in(folder.path() / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // If the command is still waiting for input when the queued script ends, the failure names the
  // slot. The rest of the test still runs on whatever state the command left.
  void command(int slot) {
    try {
      perform_menu_command(program, slot);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "slot " << slot << " still waited when the script ran out";
    }
  }
  // A name typed into the FILES BOX and taken with OK.
  void type_name(const std::string& base) {
    headless.click(name_field_x, name_field_y);
    headless.type(base);
    // Enter ends the name field and the O press takes OK. Both are queued here, so they wait until
    // a command opens the box.
    headless.press("\r");
    headless.press("O");
  }
  // Sets the DEVICE and VOICES choices and then acts on a device button. With no song open this
  // starts one. With a song open the same call closes it, as the tests below do with
  // device_action(program, 1).
  void open_song(int voices, int device_choice, int device_row) {
    program.session.voices = voices;
    program.session.device_choice = device_choice;
    device_action(program, device_row);
  }
  // Reads the three characters drawn in colour 0 at the panel's value column on line y.
  std::string panel_field(int y) { return test::read_text(program.screen(), panel::value_x, y, 3, 0); }
  // The device buttons and the panel, as pixels.
  Bytes panel_pixels() {
    Bytes out;
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 120; ++x) out.push_back(program.screen()[320 * y + x]);
    return out;
  }
  // Devices are numbered from 1 here, but main_screen::device_y takes rows from 0, hence device -
  // 1.
  bool device_highlighted(int device) {  // XOR with 3 over the button's purple-free screen
    return program.screen()[320 * main_screen::device_y(device - 1) + main_screen::device_x] == 3;
  }
};

TEST_F(FileCommandsTest, LoadModMakesAFourVoiceAdlibSongAndOffersItsName) {
  // Each entry is pattern, row, track, note and instrument, as the checks at 327 and 328 read them
  // back: instrument 0x1F lands in pattern 1, row 63, track 3.
  file("song.mod", make_module({{0, 0, 0, 0x21, 1}, {1, 63, 3, 0x4C, 0x1F}}));
  headless.click(row_x, row_y(2));  // ".", "..", SONG.MOD
  headless.click(row_x, row_y(2));
  command(slot_load_mod);

  const Song& s = program.song;
  // Two instruments are used (1 and 0x1F) and neither has a voice yet, hence the count of 2.
  EXPECT_EQ(program.status_message, "2 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");
  EXPECT_EQ(s.active_device, 2);
  // The loaded module gives DEVICE choice 1, shown as ADL, while active_device becomes 2.
  EXPECT_EQ(program.session.device_choice, 1);
  EXPECT_EQ(program.session.voices, 4);
  EXPECT_EQ(s.tracks, 4);
  EXPECT_EQ(program.session.marked_track, 0);
  EXPECT_EQ(program.song.pattern_store.at(cell_offset(4, 0, 0, 0)), 0x21);
  EXPECT_EQ(program.song.pattern_store.at(cell_offset(4, 1, 63, 3) + cell_instrument), 0x1F);
  EXPECT_EQ(panel_field(panel::device_y), "ADL");
  EXPECT_EQ(panel_field(panel::voices_y), "004");
  EXPECT_EQ(panel_field(panel::pattern_count_y), "002");
  EXPECT_EQ(test::read_trimmed(program.screen(), panel::name_x, panel::name_y, 26, 12, 2), "TEST MODULE");
  EXPECT_TRUE(device_highlighted(2));
  EXPECT_FALSE(device_highlighted(1));
  EXPECT_EQ(program.song_file_base, "SONG");

  // The next box offers the name with its own extension.
  device_action(program, 1);  // close the song
  // These two O presses are taken by the two boxes opened below, one each. Each box takes the name
  // it offers, built from song_file_base and the box's own extension.
  headless.press("O");
  headless.press("O");
  EXPECT_EQ(file_dialog(program, "*.NWT"), "SONG.NWT");
  EXPECT_EQ(file_dialog(program, "*.TRK"), "SONG.TRK");
}

TEST_F(FileCommandsTest, AFailedLoadLeavesTheProgramWithoutASong) {
  file("junk.mod", Bytes(3000, 0x55));
  file("junk.nwt", Bytes(100, 0x55));
  struct Case {
    int slot;
    const char* typed;
    bool not_a_module;  // the loader asks for an OK first
    std::string status;
  };
  const Case cases[] = {
      {slot_load_mod, "missing", false, error_text(error::file_not_found)},
      {slot_load_mod, "junk", true, "ERROR: NOT A 4 CHANELS 31 INSTRUMENT AMIGA MODULE!"},
      {slot_load_nwt, "missing", false, error_text(error::file_not_found)},
      {slot_load_nwt, "junk", false, "ERROR: FILE IS NOT A GOOD NOTEWRIGHT FORMAT!"},
  };
  for (const Case& c : cases) {
    // Resetting to DEVICE SPK before each case makes panel_before show the panel with no song
    // open, so a failed load that changed the panel would show up.
    program.session.device_choice = 0;
    refresh_panel(program);
    const Bytes panel_before = panel_pixels();
    const Bytes patterns_before = store_bytes(program.song.pattern_store);
    const Bytes header_before = store_bytes(program.song.song_header);
    type_name(c.typed);
    // Only the junk module stops for an OK before the error, so only that case queues one more O.
    if (c.not_a_module) headless.press("O");
    command(c.slot);
    EXPECT_EQ(program.status_message, c.status) << c.typed;
    EXPECT_EQ(program.song.active_device, 0) << c.typed;
    EXPECT_EQ(program.session.device_choice, 0) << c.typed;
    EXPECT_EQ(panel_pixels(), panel_before) << c.typed;  // DEVICE SPK, no highlight
    EXPECT_EQ(store_bytes(program.song.pattern_store), patterns_before) << c.typed;
    EXPECT_EQ(store_bytes(program.song.song_header), header_before) << c.typed;
    // Every queued key and click was read: the box and any prompt took exactly what was scripted.
    EXPECT_TRUE(headless.script_done()) << c.typed;
  }
}

TEST_F(FileCommandsTest, CancellingLoadModOnlyRedrawsThePanel) {
  program.session.marked_track = 0x0102;
  headless.click(cancel_x, cancel_y);
  command(slot_load_mod);
  EXPECT_EQ(program.song.active_device, 0);
  // Even a cancelled LOAD MOD clears the marked track, so the 0x0102 set above does not survive.
  EXPECT_EQ(program.session.marked_track, 0);
  EXPECT_EQ(program.status_message, "");
  EXPECT_EQ(program.song_file_base, "");
}

TEST_F(FileCommandsTest, AnEmptyNameFromOkIsACancel) {
  // The save and track commands need an open song to get as far as the box, so one is opened
  // first. The load commands need none, so the song is closed at 402 before they are tried.
  open_song(4, 1, 1);
  program.song.pattern_store.at(0) = 0x21;
  const Bytes patterns = store_bytes(program.song.pattern_store);
  for (int slot : {slot_save_nwt, slot_load_track, slot_save_track, slot_save_mod}) {
    headless.click(ok_x, ok_y);
    command(slot);
    EXPECT_TRUE(headless.script_done()) << slot;
  }
  // An empty name must not be saved under the extension alone.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // nothing written, not even a ".NWT"
  EXPECT_EQ(store_bytes(program.song.pattern_store), patterns);
  EXPECT_EQ(program.status_message, "");
  EXPECT_EQ(program.song_file_base, "");
  device_action(program, 1);
  for (int slot : {slot_load_nwt, slot_load_mod}) {
    headless.click(ok_x, ok_y);
    command(slot);
  }
  EXPECT_EQ(program.song.active_device, 0);
  EXPECT_EQ(program.status_message, "");
}

// Each command here is tried in a state where it only flashes, so none of them opens a box. The
// cancel click therefore stays unread, which 417 checks, and the screen ends up as it began.
TEST_F(FileCommandsTest, CommandsOnlyFlashWhenTheirConditionFails) {
  headless.click(cancel_x, cancel_y);  // a box that opened would take this
  const Bytes screen_before(program.screen(), program.screen() + 64000);
  for (int slot : {slot_save_nwt, slot_load_track, slot_save_track, slot_save_mod}) command(slot);
  open_song(4, 1, 1);
  for (int slot : {slot_load_nwt, slot_load_mod}) command(slot);
  EXPECT_FALSE(headless.script_done());
  device_action(program, 1);
  EXPECT_EQ(Bytes(program.screen(), program.screen() + 64000), screen_before);
}

TEST_F(FileCommandsTest, SaveNwtCloseAndLoadNwtGiveTheSameSongBack) {
  open_song(3, 1, 1);  // ADL, 3 tracks
  Song& s = program.song;
  set_name(program.song, 0, "ROUND TRIP");
  set_name(program.song, 5, "BASS");
  s.pattern_count = 2;
  s.song_length = 3;
  set_order_entry(program.song, 1, 1);
  s.timer_divisor = 0x300F;
  for (int row = 0; row < 64; row += 4) {
    program.song.pattern_store.at(cell_offset(3, 0, row, 0)) = static_cast<uint8_t>(0x21 + row % 12);
    program.song.pattern_store.at(cell_offset(3, 1, row, 2) + cell_instrument) = 5;
    program.song.pattern_store.at(cell_offset(3, 1, row, 2) + cell_effect) = 0xB;
  }
  refresh_panel(program);
  const Bytes panel_saved = panel_pixels();
  const Bytes patterns_saved = store_bytes(program.song.pattern_store);
  const Bytes header_saved = store_bytes(program.song.song_header);

  type_name("tune");
  command(slot_save_nwt);
  EXPECT_EQ(program.status_message, "SAVED TUNE.NWT");
  EXPECT_EQ(program.song_file_base, "TUNE");
  // The pattern part is 2 patterns times 3 tracks times 256 bytes (64 rows of 4-byte cells), 1536
  // bytes, for 5952 bytes in all.
  EXPECT_EQ(file_bytes("TUNE.NWT").size(), 50u + 3 + 4352 + 2 * 3 * 256 + 11);

  device_action(program, 1);  // close
  ASSERT_EQ(s.active_device, 0);
  // Close left song_file_base as TUNE, so the box offers TUNE.NWT and one O takes it.
  headless.press("O");  // the box offers TUNE.NWT
  command(slot_load_nwt);
  EXPECT_EQ(program.status_message, "");
  EXPECT_EQ(s.active_device, 2);
  EXPECT_EQ(s.tracks, 3);
  EXPECT_EQ(program.session.marked_track, 0);
  EXPECT_EQ(store_bytes(program.song.pattern_store), patterns_saved);
  EXPECT_EQ(store_bytes(program.song.song_header), header_saved);
  EXPECT_EQ(panel_pixels(), panel_saved);  // every value and the ADL highlight
  EXPECT_TRUE(device_highlighted(2));
}

TEST_F(FileCommandsTest, SaveTrackAndLoadItIntoAnotherPatternsMarkedTrack) {
  open_song(3, 1, 1);
  Song& s = program.song;
  s.pattern_count = 2;
  // Every byte of track 1 in pattern 0 gets a distinct value: row 2, byte 0 gives 9. The last one,
  // row 63, byte 3, gives 256, which wraps to 0.
  for (int row = 0; row < 64; ++row)
    for (int b = 0; b < 4; ++b)
      program.song.pattern_store.at(static_cast<uint16_t>(cell_offset(3, 0, row, 1) + b)) =
          static_cast<uint8_t>(row * 4 + b + 1);
  // marked_track holds pattern * 256 + track, here pattern 0, track 1. At 476 it becomes pattern
  // 1, track 2.
  program.session.marked_track = 0 * 256 + 1;
  program.song_file_base = "SONG";
  type_name("bass");
  command(slot_save_track);
  EXPECT_EQ(program.status_message, "SAVED BASS.TRK");
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "BASS.TRK"));

  program.session.marked_track = 1 * 256 + 2;
  const Bytes before = store_bytes(program.song.pattern_store);
  // The queued cancel click is taken by the box, so this load changes nothing.
  headless.click(cancel_x, cancel_y);
  command(slot_load_track);  // cancelled: nothing happens
  EXPECT_EQ(store_bytes(program.song.pattern_store), before);
  // Records: ".", "..", BASS.TRK; the box offers SONG.TRK, two clicks take BASS.TRK.
  headless.click(row_x, row_y(2));
  headless.click(row_x, row_y(2));
  command(slot_load_track);
  EXPECT_EQ(program.status_message, "");
  for (int row = 0; row < 64; ++row)
    for (int b = 0; b < 4; ++b) {
      const uint16_t to = static_cast<uint16_t>(cell_offset(3, 1, row, 2) + b);
      EXPECT_EQ(program.song.pattern_store.at(to), static_cast<uint8_t>(row * 4 + b + 1)) << row;
    }
  // Only that track changed, and the song's file name is still the song's.
  Bytes expected = before;
  for (int row = 0; row < 64; ++row)
    for (int b = 0; b < 4; ++b) {
      const uint16_t to = static_cast<uint16_t>(cell_offset(3, 1, row, 2) + b);
      expected[to] = static_cast<uint8_t>(row * 4 + b + 1);
    }
  EXPECT_EQ(store_bytes(program.song.pattern_store), expected);
  EXPECT_EQ(program.song_file_base, "SONG");
}

TEST_F(FileCommandsTest, SaveModWritesAModuleThatLoadsBackWithTheSameNotes) {
  open_song(4, 1, 1);
  Song& s = program.song;
  s.pattern_count = 2;
  s.song_length = 2;
  set_order_entry(program.song, 1, 1);
  set_name(program.song, 0, "MOD OUT");
  struct Note {
    int pattern, row, track;
    uint8_t note, instrument;
  };
  // The instruments 1, 2, 31 and 0x12 are four distinct ones. After the reload this gives the
  // count of four silent instruments at 534.
  const Note notes[] = {{0, 0, 0, 0x01, 1}, {0, 5, 1, 0x27, 2}, {0, 63, 3, 0x4C, 31}, {1, 10, 2, 0x3A, 0x12}};
  for (const Note& n : notes) {
    const uint16_t at = cell_offset(4, n.pattern, n.row, n.track);
    program.song.pattern_store.at(at) = n.note;
    program.song.pattern_store.at(at + cell_instrument) = n.instrument;
    program.song.pattern_store.at(at + cell_effect) = 0xC;  // effects are not written to a module
    program.song.pattern_store.at(at + cell_parameter) = 0x22;
  }
  type_name("out");
  command(slot_save_mod);
  EXPECT_EQ(program.status_message, "SAVED OUT.MOD");
  EXPECT_EQ(program.song_file_base, "");  // SAVE MOD does not name the song
  const Bytes module = file_bytes("OUT.MOD");
  // Beyond the 1084-byte module header, each pattern takes 1024 bytes, 64 rows times 4 channels
  // times 4 bytes, and the "M.K." tag sits at offset 1080.
  ASSERT_EQ(module.size(), 1084u + 2 * 1024);
  EXPECT_EQ(std::string(module.begin() + 1080, module.begin() + 1084), "M.K.");

  headless.press("O");  // a module keeps only the notes: the song counts as not saved, and closing asks
  device_action(program, 1);  // close
  headless.click(row_x, row_y(2));  // ".", "..", OUT.MOD
  headless.click(row_x, row_y(2));
  command(slot_load_mod);
  EXPECT_EQ(program.status_message, "4 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");
  ASSERT_EQ(s.active_device, 2);
  EXPECT_EQ(s.pattern_count, 2);
  EXPECT_EQ(read_name_field(program.song.song_header, song_name_offset), "MOD OUT");
  for (const Note& n : notes) {
    const uint16_t at = cell_offset(4, n.pattern, n.row, n.track);
    EXPECT_EQ(program.song.pattern_store.at(at), n.note);
    EXPECT_EQ(program.song.pattern_store.at(at + cell_instrument), n.instrument);
    // The 0xC effects written before saving come back as 0, because the module held only notes and
    // instruments.
    EXPECT_EQ(program.song.pattern_store.at(at + cell_effect), 0);
  }
}

}  // namespace
}  // namespace nw
