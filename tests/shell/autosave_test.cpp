// The autosave and the recovery after a crash, through the whole tracker on the headless machine:
// the copy follows the song within two seconds of machine time and goes when nothing is left to
// lose; a tracker started after a crash offers the copy, and OK brings back the song and the
// session as they were; CANCEL and damage move it aside; a running tracker's copy is never taken;
// a folder that cannot be written and a disk that fills up are said once and lose nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/file_dialog_fixture.h"
#include "files/files_fixture.h"
#include "files/nwt_format.h"
#include "files/recovery_format.h"
#include "platform/host/host_recovery_store.h"
#include "platform/keyboard.h"
#include "screen/screen_layout.h"
#include "shell/menu_commands.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;
using nw::testing::Bytes;
using nw::testing::read_bytes;
using nw::testing::write_bytes;

constexpr int frames_per_second = 70;
constexpr int name_field_x = 152, name_field_y = 136;  // in the FILES BOX

// One tracker process: the headless machine, the program, and its recovery store writing at once
// (so every outcome is seen at a known frame) into `folder` under the given pid.
struct Tracker : TrackerRig {
  HostRecoveryStore store;
  Tracker(const fs::path& folder, int pid, std::function<ssize_t(int, const void*, size_t)> write = {})
      : store({.folder = folder.string(), .pid = pid, .own_thread = false, .write = std::move(write)}) {
    program.recovery = &store;
  }
  void wait_seconds(double seconds) { machine.call([] {}, static_cast<int>(seconds * frames_per_second)); }
  void save_as(const std::string& base) {
    click_menu(slot_save_nwt);
    machine.click(name_field_x, name_field_y);
    machine.type(base);
    machine.press("\r");
    machine.press("O");
  }
  std::string status_line() {
    return read_trimmed(screen(), layout::status_line.x, layout::status_line.y, 65, layout::white);
  }
  RecoveryState state() const {
    return recovery_state_of(program.session, program.song_file_name, program.song_file_base);
  }
};

struct Autosave : ::testing::Test {
  TempFolder folder;  // the current directory: songs are saved here
  fs::path state = folder.path() / "state" / "notewright";

  fs::path copy_of(int pid) const { return state / ("recovery-" + std::to_string(pid) + ".nwt"); }
  // The names in the recovery folder that start with `prefix`.
  std::vector<std::string> names(const std::string& prefix) const {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(state, error))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().filename().string());
    return found;
  }
  // The song file and the session values a copy on disk holds; fails the test when it is damaged.
  std::pair<Bytes, RecoveryState> read_copy(const fs::path& file) {
    Song song;
    RecoveryState held;
    const Bytes bytes = read_bytes(file);
    EXPECT_TRUE(parse_recovery(bytes, song, held).loaded) << file;
    return {write_nwt(song), held};
  }

  // A tracker that edits a song and is killed: its copy is left, its lock let go. The song file and
  // the session values as they were after the last edit.
  struct Crashed {
    Bytes song;
    RecoveryState state;
  };
  Crashed crash_after_edits(int pid) {
    auto t = std::make_unique<Tracker>(state, pid);
    t->open_song(1, 4, 1);  // ADL, four tracks
    t->click_arrow(2);      // LENGTH 2
    t->save_as("TUNE");
    t->click_arrow(6);   // NUM PATT 2
    t->click_arrow(0);   // POSITION 1
    t->click_arrow(4);   // PATTERN 1 there
    t->click_arrow(10);  // INSTRUM 1
    t->click_menu(slot_edit);
    t->machine.press_extended(key::f2);  // OCTAVE 1
    t->machine.type("QWE");
    t->machine.press(std::string(1, key::escape));
    t->wait_seconds(2);
    t->run();
    EXPECT_TRUE(t->machine.script_done());
    EXPECT_TRUE(t->program.history.modified());
    Crashed crashed{write_nwt(t->program.song), t->state()};
    EXPECT_TRUE(fs::exists(copy_of(pid)));
    return crashed;  // the tracker ends here without quitting: its copy stays, as after a kill
  }
};

TEST_F(Autosave, TheCopyFollowsTheSongWithinTwoSeconds) {
  Tracker t(state, 101);
  t.open_song(1, 2, 1);
  t.click_arrow(2);  // LENGTH 2
  t.machine.call([&] { EXPECT_FALSE(fs::exists(copy_of(101))) << "a change waits a moment, not written per key"; },
                 frames_per_second / 2);
  t.machine.call(
      [&] {
        ASSERT_TRUE(fs::exists(copy_of(101)));
        const auto [song, held] = read_copy(copy_of(101));
        EXPECT_EQ(song, write_nwt(t.program.song));
        EXPECT_EQ(held, t.state());
      },
      frames_per_second * 3 / 2);  // two seconds after the edit
  // Notes typed in the pattern editor reach the copy while the editor is still open.
  t.click_menu(slot_edit);
  t.machine.type("QWERTY");
  t.machine.call(
      [&] {
        EXPECT_EQ(read_copy(copy_of(101)).first, write_nwt(t.program.song));
        EXPECT_NE(t.program.song.pattern_store.at(0), 0);
      },
      2 * frames_per_second);
  t.machine.press(std::string(1, key::escape));
  t.run();
  EXPECT_TRUE(t.machine.script_done());
  EXPECT_EQ(names("recovery-").size(), 2u) << "the copy and its lock, nothing else";
  EXPECT_TRUE(fs::exists(state / "recovery-101.lock"));
}

TEST_F(Autosave, TheCopyGoesWhenNothingIsLeftToLose) {
  struct Case {
    const char* what;
    std::function<void(Tracker&)> leave;
    bool program_ends;
  };
  const Case cases[] = {
      {"saved", [](Tracker& t) { t.save_as("GONE"); }, false},
      {"undone back to the song as started", [](Tracker& t) { t.machine.press(std::string(1, key::undo)); }, false},
      {"closed with OK", [](Tracker& t) { t.click_device(1); t.machine.press("O"); }, false},
      {"QUIT with OK", [](Tracker& t) { t.click_menu(slot_quit); t.machine.press("O"); }, true},
      {"window closed with OK", [](Tracker& t) { t.machine.close_window(); t.machine.press("O"); }, true},
  };
  int pid = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tracker t(state, ++pid);
    t.open_song(1, 1, 1);
    t.click_arrow(2);
    t.wait_seconds(2);
    t.machine.call([&] { EXPECT_TRUE(fs::exists(copy_of(pid))); });
    c.leave(t);
    if (!c.program_ends) t.machine.call([&] { EXPECT_FALSE(fs::exists(copy_of(pid))); });
    t.run();
    if (!c.program_ends) {
      EXPECT_TRUE(t.machine.script_done());
    }
    EXPECT_EQ(t.program.song.active_device == 0, std::string(c.what) == "closed with OK");
    EXPECT_FALSE(fs::exists(copy_of(pid)));
  }
  // CANCEL in the same boxes keeps the song, and so its copy.
  Tracker kept(state, 300);
  kept.open_song(1, 1, 1);
  kept.click_arrow(2);
  kept.click_menu(slot_quit);
  kept.machine.press("C");
  kept.wait_seconds(2);
  kept.run();
  EXPECT_TRUE(fs::exists(copy_of(300)));
}

TEST_F(Autosave, OkOpensTheCrashedSongAsItWas) {
  const Crashed crashed = crash_after_edits(401);
  ASSERT_EQ(crashed.state.song_file_name, "TUNE.NWT");
  ASSERT_EQ(crashed.state.position, 1);
  ASSERT_EQ(crashed.state.current_octave, 1);

  Tracker t(state, 402);
  t.machine.call([&] { EXPECT_EQ(t.program.song.active_device, 0) << "the box asks before anything is opened"; });
  t.machine.press("O");
  t.run();
  EXPECT_EQ(write_nwt(t.program.song), crashed.song);
  EXPECT_EQ(t.state(), crashed.state);
  EXPECT_TRUE(t.program.history.modified());
  EXPECT_EQ(t.machine.title(), "NOTEWRIGHT - TUNE.NWT *");
  EXPECT_EQ(t.status_line(), "SONG RECOVERED. SAVE IT TO KEEP IT!");
  // The panel shows the recovered values: POSITION 001, LENGTH 002.
  EXPECT_EQ(read_text(t.screen(), layout::panel_value_x, layout::panel_value_box(0).y, 3, 0), "001");
  EXPECT_EQ(read_text(t.screen(), layout::panel_value_x, layout::panel_value_box(1).y, 3, 0), "002");
  // The copy is now this tracker's own: a crash right now still loses nothing.
  EXPECT_FALSE(fs::exists(copy_of(401)));
  EXPECT_FALSE(fs::exists(state / "recovery-401.lock"));
  ASSERT_TRUE(fs::exists(copy_of(402)));
  EXPECT_EQ(read_copy(copy_of(402)).first, crashed.song);

  // Saved, it is the song as it was before the crash, byte for byte, and the copy goes.
  t.save_as("TUNE");
  t.run();
  EXPECT_EQ(read_bytes(folder.path() / "TUNE.NWT"), crashed.song);
  EXPECT_FALSE(t.program.history.modified());
  EXPECT_FALSE(fs::exists(copy_of(402)));
}

TEST_F(Autosave, CancelMovesTheCopyAsideUnderADatedName) {
  const Crashed crashed = crash_after_edits(501);
  {
    Tracker t(state, 502);
    t.machine.press("C");
    t.run();
    EXPECT_EQ(t.program.song.active_device, 0);
    const std::vector<std::string> aside = names("ASIDE-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].ends_with("-501.NWT")) << aside[0];
    EXPECT_EQ(aside[0].size(), std::string("ASIDE-20261213-041500-501.NWT").size()) << aside[0];
    EXPECT_EQ(t.status_line(), "RECOVERY COPY KEPT AS " + aside[0]);
    EXPECT_FALSE(fs::exists(copy_of(501)));
    // Kept aside, it is still a song file LOAD NWT opens, holding the song.
    Song song;
    ASSERT_TRUE(parse_nwt(read_bytes(state / aside[0]), song).loaded);
    EXPECT_EQ(write_nwt(song), crashed.song);
    EXPECT_EQ(read_copy(state / aside[0]).first, crashed.song);
  }
  // The next start has nothing to offer.
  Tracker next(state, 503);
  next.run();
  EXPECT_EQ(next.program.song.active_device, 0);
  EXPECT_EQ(names("ASIDE-").size(), 1u);
}

TEST_F(Autosave, ADamagedCopyIsSaidAndKeptAsideNeverLoadedHalf) {
  struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
  };
  const Damage damages[] = {
      {"a byte of a pattern changed", [](Bytes& b) { b[nwt_body_offset + nwt_song_header_size + 4] ^= 0x10; }},
      {"a session value changed", [](Bytes& b) { b[b.size() - 40] ^= 0x01; }},
      {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"empty", [](Bytes& b) { b.clear(); }},
  };
  int pid = 600;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    fs::remove_all(state);
    crash_after_edits(++pid);
    Bytes bytes = read_bytes(copy_of(pid));
    d.apply(bytes);
    write_bytes(copy_of(pid), bytes);
    Tracker t(state, 700 + pid);
    t.machine.press("O");  // would answer the box, were there one
    t.run();
    EXPECT_EQ(t.program.song.active_device, 0);
    const std::vector<std::string> damaged = names("DAMAGED-");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(t.status_line(), "DAMAGED RECOVERY COPY KEPT AS " + damaged[0]);
    EXPECT_EQ(read_bytes(state / damaged[0]), bytes);
    EXPECT_FALSE(fs::exists(copy_of(pid)));
  }
}

TEST_F(Autosave, ARunningTrackersCopyIsNeverOffered) {
  auto running = std::make_unique<Tracker>(state, 801);
  running->open_song(1, 1, 1);
  running->click_arrow(2);
  running->wait_seconds(2);
  running->run();
  const Bytes copy = read_bytes(copy_of(801));
  ASSERT_FALSE(copy.empty());
  {
    Tracker other(state, 802);
    other.machine.press("O");
    other.run();
    EXPECT_EQ(other.program.song.active_device, 0);
    EXPECT_EQ(read_bytes(copy_of(801)), copy);
    EXPECT_TRUE(names("ASIDE-").empty());
  }
  running.reset();  // now it is gone without quitting
  Tracker later(state, 803);
  later.machine.press("O");
  later.run();
  EXPECT_EQ(later.program.song.active_device, 2);
  EXPECT_EQ(later.program.song.song_length, 2);
}

TEST_F(Autosave, AFolderThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
  folder.file("blocked");  // a file where the folder would have to be
  Tracker t(folder.path() / "blocked" / "notewright", 901);
  t.open_song(1, 1, 1);
  t.click_arrow(2);
  t.wait_seconds(2);
  t.click_arrow(2);  // the STATUS line is drawn again after this click
  t.machine.call([&] { EXPECT_EQ(t.status_line(), "AUTOSAVE: THE RECOVERY FOLDER CANNOT BE CREATED!"); });
  for (int i = 0; i < 3; ++i) {
    t.click_arrow(2);
    t.wait_seconds(2);
    t.click_arrow(16);
    t.machine.call([&] { EXPECT_EQ(t.status_line(), "") << "said once"; });
  }
  t.run();
  EXPECT_TRUE(t.machine.script_done());
  EXPECT_EQ(t.program.song.song_length, 6);
}

TEST_F(Autosave, ADiskThatFillsUpKeepsThePreviousCopy) {
  bool full = false;
  // A full disk takes the first half of a write and refuses the rest.
  auto write = [&full](int fd, const void* data, size_t count) -> ssize_t {
    if (!full) return ::write(fd, data, count);
    if (count > 1) return ::write(fd, data, count / 2);
    errno = ENOSPC;
    return -1;
  };
  Tracker t(state, 1001, write);
  t.open_song(1, 1, 1);
  t.click_arrow(2);
  t.wait_seconds(2);
  Bytes before;
  t.machine.call([&] {
    before = read_bytes(copy_of(1001));
    full = true;
  });
  t.click_arrow(16);  // SPEED
  t.wait_seconds(2);
  t.click_arrow(0);
  t.machine.call([&] {
    EXPECT_EQ(read_bytes(copy_of(1001)), before);
    EXPECT_FALSE(fs::exists(state / "recovery-1001.tmp"));
    EXPECT_EQ(t.status_line(), "AUTOSAVE: DISK FULL! THE LAST RECOVERY COPY IS KEPT.");
    full = false;  // room again: the song is written without another edit
  });
  t.wait_seconds(2);
  t.run();
  EXPECT_EQ(read_copy(copy_of(1001)).first, write_nwt(t.program.song));
  EXPECT_NE(read_bytes(copy_of(1001)), before);
}

TEST_F(Autosave, WithoutAStoreNothingIsWritten) {
  TrackerRig t;
  t.open_song(1, 1, 1);
  t.click_arrow(2);
  t.machine.call([] {}, 3 * frames_per_second);
  t.run();
  EXPECT_TRUE(t.program.history.modified());
  EXPECT_FALSE(fs::exists(state));
}

}  // namespace
}  // namespace nw::test
