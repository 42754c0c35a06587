// Songs opened the desktop's way (named at start, dropped on the window) and the STATUS lines that
// tell a newcomer what happened.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/error_report.h"
#include "files/file_texts.h"
#include "files/file_dialog_fixture.h"
#include "files/nwt_format.h"
#include "files/song_files.h"
#include "files/trk_format.h"
#include "module_maker.h"
#include "platform/keyboard.h"
#include "shell/menu_commands.h"
#include "song/session.h"
#include "song/song_layout.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int name_field_x = 152, name_field_y = 136;  // in the FILES BOX
// The CANCEL button of the FILES BOX, clicked to close the box while a dropped file waits.
constexpr int cancel_x = 185, cancel_y = 146;

// Creates any missing parent folders first, so tests can put files in subfolders such as songs or
// drop. The stream is a temporary that is closed at the end of the statement, before the caller
// reads the file.
void write_file(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// An AdLib song of `voices` voices with one note in pattern 0, row `row`, track 0.
Bytes adlib_song(int voices, int row, uint8_t note) {
  Song song;
  Session session;
  // The device choice and voice count are set on a Session, and start_song builds the empty song
  // from them.
  session.device_choice = 1;
  session.voices = voices;
  start_song(song, session, 2);
  // The note is the first byte of the four-byte cell, and the fixed second byte is written with
  // it.
  const std::array<uint8_t, 4> cell{note, 0x10, 0, 0};
  // cell_offset gives the position of pattern 0, row `row`, track 0 in the pattern store, and
  // write_range puts the four bytes there.
  write_range(song, SongStore::pattern_store, ByteRange{cell_offset(song.tracks, 0, row, 0), 4}, cell);
  return write_nwt(song);
}

// A track file whose row r holds note r + 1.
Bytes numbered_track() {
  TrackCells cells{};
  // Each row takes four bytes with the note first, so row 0 holds note 1 and row 63 holds note 64.
  // The drop test checks rows 0, 31 and 63 against r + 1.
  for (int r = 0; r < 64; ++r) cells[4 * r] = static_cast<uint8_t>(r + 1);
  const auto file = write_trk(cells);
  return Bytes(file.begin(), file.end());
}

// TrackerFixture supplies the machine, the program, song_file, run and the screen checks. The
// temporary folder holds every file these tests write.
struct DesktopFlows : TrackerFixture {
  TempFolder folder;

  // Reads the note byte of a cell straight from the pattern store, using the song's current track
  // count for the layout.
  uint8_t note_at(int pattern, int row, int track) {
    return program.song.pattern_store.at(cell_offset(program.song.tracks, pattern, row, track));
  }
  // Clicks the name field of the open FILES BOX, types the base name, confirms it with Enter and
  // then presses O.
  void type_name(const std::string& base) {
    machine.click(name_field_x, name_field_y);
    machine.type(base);
    machine.press("\r");
    machine.press("O");
  }
  // Uses fs::equivalent so that two spellings of the same folder still match.
  bool current_folder_is(const fs::path& path) { return fs::equivalent(fs::current_path(), path); }
};

TEST_F(DesktopFlows, ASongNamedAtStartOpensWithItsFolderTheCurrentOne) {
  write_file(folder.path() / "songs" / "tune.nwt", adlib_song(3, 5, 0x24));
  // song_file is the name given at start, and run opens it.
  song_file = (folder.path() / "songs" / "tune.nwt").string();
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(program.song.tracks, 3);
  EXPECT_EQ(note_at(0, 5, 0), 0x24);
  EXPECT_TRUE(device_lit(2));
  EXPECT_EQ(field(panel::voices_y), "003");
  EXPECT_TRUE(status_line_shows("LOADED TUNE.NWT"));
  // Opening the song makes its folder the current directory.
  EXPECT_TRUE(current_folder_is(folder.path() / "songs"));
  EXPECT_EQ(program.song_file_base, "TUNE");  // what the next FILES BOX offers
  EXPECT_FALSE(unsaved_changes(program));
}

TEST_F(DesktopFlows, AModuleNamedAtStartBecomesAFourVoiceAdlibSong) {
  write_file(folder.path() / "beat.mod", make_module({{1, 4, 3, 0x35, 2}}));
  song_file = "beat.mod";  // relative to where the program was started
  run();
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(field(panel::voices_y), "004");
  EXPECT_EQ(note_at(1, 4, 3), 0x35);
  EXPECT_TRUE(device_lit(2));
  EXPECT_TRUE(status_line_shows("LOADED BEAT.MOD"));
}

// A file named at start that does not open: the reason on the STATUS line, and the tracker goes on.
struct BadSongAtStart : DesktopFlows, ::testing::WithParamInterface<std::array<std::string, 2>> {};

// Each parameter pairs a file name under the temporary folder with the exact STATUS text expected
// for it.
TEST_P(BadSongAtStart, LeavesTheTrackerRunningWithoutASongAndSaysWhy) {
  folder.file("notes.txt", "these are not notes");
  song_file = (folder.path() / GetParam()[0]).string();
  ::testing::internal::CaptureStderr();
  run();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(program.song.active_device, 0);
  EXPECT_TRUE(status_line_shows(GetParam()[1]));
  // Standard error names the file too.
  EXPECT_NE(said.find("notewright: " + song_file + ": " + terminal_text(GetParam()[1]) + "\n"), std::string::npos)
      << said;
  // A failed open leaves the current folder where it was.
  EXPECT_TRUE(current_folder_is(folder.path()));
  click_device(1);  // still running: ADL starts a song
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 2);
}

// Covers a missing file, a missing folder and a file that exists but is not a song. notes.txt is
// created on every run, yet only the third case names it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSongAtStart,
    ::testing::Values(std::array<std::string, 2>{"missing.nwt", "K-DOS: ERROR N\xF8 53 FOUND! FILE NOT FOUND"},
                      std::array<std::string, 2>{"nowhere/missing.nwt", "K-DOS: ERROR N\xF8 76 FOUND! PATH NOT FOUND"},
                      std::array<std::string, 2>{"notes.txt", not_a_song_file}));

TEST_F(DesktopFlows, ASongDroppedWithoutASongOpenOpensAsIfNamedAtStart) {
  write_file(folder.path() / "drop" / "Dropped.NWT", adlib_song(2, 7, 0x31));
  // With no song open, the drop behaves like a name given at start, down to making the drop folder
  // the current one.
  machine.drop_file((folder.path() / "drop" / "Dropped.NWT").string());
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(note_at(0, 7, 0), 0x31);
  EXPECT_TRUE(device_lit(2));
  // The STATUS line gives the name in upper case, even though the file was dropped as Dropped.NWT.
  EXPECT_TRUE(status_line_shows("LOADED DROPPED.NWT"));
  EXPECT_TRUE(current_folder_is(folder.path() / "drop"));
}

TEST_F(DesktopFlows, ATrackDroppedOnAnOpenSongLoadsIntoTheMarkedTrackAndUndoes) {
  write_file(folder.path() / "bass.trk", numbered_track());
  open_song(1, 2, 1);  // ADL, two voices
  // With a song open, a track file goes into the marked track, which here is track 0 of pattern 0.
  machine.drop_file((folder.path() / "bass.trk").string());
  run();
  ASSERT_TRUE(machine.script_done());
  for (int r : {0, 31, 63}) EXPECT_EQ(note_at(0, r, 0), r + 1) << r;
  EXPECT_EQ(note_at(0, 0, 1), 0);  // the other track is untouched
  EXPECT_TRUE(status_line_shows("LOADED BASS.TRK INTO THE MARKED TRACK"));
  EXPECT_TRUE(unsaved_changes(program));
  // A single undo takes back the whole load.
  machine.press(std::string(1, key::undo));
  run();
  EXPECT_EQ(note_at(0, 31, 0), 0);
}

TEST_F(DesktopFlows, ADamagedTrackDroppedOnAnOpenSongSaysWhyAndChangesNothing) {
  folder.file("broken.trk", "NWSG");  // the start of a track file, and nothing more
  open_song(1, 1, 1);
  machine.drop_file((folder.path() / "broken.trk").string());
  run();
  EXPECT_EQ(note_at(0, 0, 0), 0);
  EXPECT_FALSE(unsaved_changes(program));
  // Some reason must be shown, but never the text of a successful load.
  EXPECT_FALSE(status_line_shows(""));
  EXPECT_FALSE(status_line_shows("LOADED BROKEN.TRK INTO THE MARKED TRACK"));
}

TEST_F(DesktopFlows, ATrackDroppedWithoutASongSaysThereIsNoSongToLoadItInto) {
  write_file(folder.path() / "bass.trk", numbered_track());
  machine.drop_file((folder.path() / "bass.trk").string());
  run();
  EXPECT_EQ(program.song.active_device, 0);
  EXPECT_TRUE(status_line_shows(std::string(no_song_in_memory)));
}

TEST_F(DesktopFlows, ASongDroppedOnAnOpenSongIsRefusedWithTheButtonThatClosesIt) {
  write_file(folder.path() / "other.nwt", adlib_song(3, 1, 0x11));
  write_file(folder.path() / "other.mod", make_module({}));
  // This opens a song on device 3 with two tracks, as the checks below show, and the refusal names
  // its SBP button.
  open_song(2, 1, 2);  // SBP, one voice
  machine.drop_file((folder.path() / "other.nwt").string());
  run();
  EXPECT_TRUE(status_line_shows("A SONG IS OPEN: CLOSE IT FIRST WITH ITS SBP BUTTON."));
  EXPECT_EQ(program.song.active_device, 3);
  EXPECT_EQ(program.song.tracks, 2);
  // A module is refused in the same way as a song file.
  machine.drop_file((folder.path() / "other.mod").string());
  run();
  EXPECT_TRUE(status_line_shows("A SONG IS OPEN: CLOSE IT FIRST WITH ITS SBP BUTTON."));
  EXPECT_EQ(program.song.active_device, 3);
}

TEST_F(DesktopFlows, ADropWaitsWhileABoxIsOpenAndOpensOnTheMainScreen) {
  write_file(folder.path() / "later.nwt", adlib_song(1, 2, 0x22));
  machine.type("L");  // the FILES BOX
  machine.drop_file((folder.path() / "later.nwt").string());
  // While the box is open, the drop has not opened anything yet.
  machine.call([&] { EXPECT_EQ(program.song.active_device, 0); });
  // Cancelling returns to the main screen, where the waiting drop is then opened.
  machine.click(cancel_x, cancel_y);
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 2);
  EXPECT_EQ(note_at(0, 2, 0), 0x22);
}

TEST_F(DesktopFlows, AskingForASongWhileOneIsOpenSaysHowToCloseIt) {
  open_song(0, 1, 0);  // the speaker
  run();
  const std::string told = "A SONG IS OPEN: CLOSE IT FIRST WITH ITS SPK BUTTON.";
  machine.type("L");
  run();
  EXPECT_TRUE(status_line_shows(told));
  machine.type("Q");  // any other command clears it...
  machine.type("C");
  click_menu(slot_load_mod);  // ...and LOAD MOD says it again
  run();
  EXPECT_TRUE(status_line_shows(told));
  machine.type("Q");
  machine.type("C");
  click_menu(slot_load_nwt);
  run();
  EXPECT_TRUE(status_line_shows(told));
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(program.song.active_device, 1);
}

TEST_F(DesktopFlows, ASaveThatWorkedSaysWhatWasWritten) {
  open_song(1, 1, 1);
  machine.type("S");
  // The base name is typed in lower case, and the file is written in upper case with the extension
  // the command adds.
  type_name("melody");
  run();
  EXPECT_TRUE(fs::exists(folder.path() / "MELODY.NWT"));
  EXPECT_TRUE(status_line_shows("SAVED MELODY.NWT"));
  click_menu(slot_save_track);
  type_name("lead");
  run();
  EXPECT_TRUE(fs::exists(folder.path() / "LEAD.TRK"));
  EXPECT_TRUE(status_line_shows("SAVED LEAD.TRK"));
  click_menu(slot_save_mod);
  type_name("tune");
  run();
  EXPECT_TRUE(fs::exists(folder.path() / "TUNE.MOD"));
  EXPECT_TRUE(status_line_shows("SAVED TUNE.MOD"));
}

}  // namespace
}  // namespace nw::test
