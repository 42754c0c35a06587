// The CONFIG box: settings that apply at once, are kept in the settings file on OK, and come back
// as they were on CANCEL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_dialog_fixture.h"
#include "platform/host/config_file.h"
#include "screen/screen_layout.h"
#include "shell/menu_commands.h"
#include "shell/settings_store.h"
#include "support/screen_reader.h"
#include "support/tracker_fixture.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// Row indexes for click_row and layout::settings_row_y, in the order the box lists them; the first
// test reads back seven rows in this same order.
enum Row { scale_row, pixels_row, fullscreen_row, sound_row, buffer_row, edit_step_row, follow_row };

// Each test gets a fresh temporary folder, and the settings file path lies inside it, so an OK
// writes there and nowhere else.
struct SettingsBox : TrackerFixture {
  TempFolder folder;
  // Declared after folder on purpose: members are built in declaration order, and this path needs
  // folder to exist first.
  fs::path conf = folder.path() / "config" / "notewright" / "notewright.conf";

  // Starts every test from default Settings kept at this test's path; later expectations such as
  // scale 3, buffer 128 and edit step 0 are those defaults.
  void SetUp() override { take_settings(program, Settings{}, conf); }
  // Right of the values, so the pointer hides no text.
  void click_row(int row) { machine.click(216, layout::settings_row_y(row) + 2); }
  // A right click steps a value the other way, as the tests show: scale 1 goes to 16 and buffer
  // 128 goes to 512.
  void right_click_row(int row) { machine.right_click(216, layout::settings_row_y(row) + 2); }
  void click_ok() { machine.click(150, 129); }
  void click_cancel() { machine.click(205, 129); }
  // Reads 26 white characters from the name column of that row and trims them, for example "EDIT
  // STEP          2".
  std::string row_text(int row) {
    return read_trimmed(screen(), layout::settings_name_x, layout::settings_row_y(row), 26, layout::white);
  }
  std::string kept_file() {
    std::string error;
    return read_text_file(conf, error).value_or("<none>");
  }
  // What the box covers while it is open, but the STATUS line (which the main loop draws again).
  std::vector<uint8_t> under_the_box() {
    std::vector<uint8_t> out;
    // Copies the dialog rectangle row by row, 320 bytes to a screen row, starting at dialog_x and
    // dialog_face.w bytes wide.
    for (int y = layout::dialog_y; y < layout::dialog_y + layout::dialog_face.h; ++y)
      if (y < layout::status_line.y || y > layout::status_line.bottom())
      out.insert(out.end(), screen() + 320 * y + layout::dialog_x,
                 screen() + 320 * y + layout::dialog_x + layout::dialog_face.w);
    return out;
  }
};

TEST_F(SettingsBox, ShowsEverySettingInEffectInTheDialogsLook) {
  // Scale 2 with square pixels and no full screen; sound ON and buffer 128 are the defaults left
  // from SetUp.
  machine.set_window_settings(WindowSettings{2, true, false});
  program.session.edit_step = 4;
  click_menu(slot_config);
  machine.call([&] {
    EXPECT_EQ(read_trimmed(screen(), 139, layout::dialog_title_y, 6, layout::white, 2), "CONFIG");
    const std::vector<std::string> expected = {
        "WINDOW SCALE       2", "PIXELS             SQUARE", "FULL SCREEN        NO", "SOUND              ON",
        "AUDIO BUFFER       128", "EDIT STEP          4", "FOLLOW PLAY        OFF"};
    for (int row = 0; row < layout::settings_rows; ++row) EXPECT_EQ(row_text(row), expected[row]) << row;
    // Setting NW_SHOT saves a picture of the open box and has no effect on the result.
    if (const char* shot = std::getenv("NW_SHOT")) machine.save_png(shot);
  });
  // CANCEL closes the box so the script can end, and script_done confirms every queued event was
  // taken.
  click_cancel();
  run();
  EXPECT_TRUE(machine.script_done());
}

TEST_F(SettingsBox, ChangesApplyAtOnceAndOkKeepsThemInTheSettingsFile) {
  std::vector<uint8_t> before;
  // Captured before the box opens, to check after OK that closing it restores every covered byte.
  machine.call([&] { before = under_the_box(); });
  click_menu(slot_config);
  click_row(scale_row);                                   // 3 -> 4
  machine.call([&] { EXPECT_EQ(machine.window_settings().scale, 4); });
  right_click_row(buffer_row);                            // 128 -> 512
  machine.call([&] { EXPECT_EQ(machine.engine().sound_output().buffer_frames, 512); });
  // Edit step starts at 0 and each left click adds one.
  click_row(edit_step_row);
  click_row(edit_step_row);                               // 0 -> 2
  // Follow play goes from off to on and sound from on to off; both take effect before OK, as the
  // next check shows.
  click_row(follow_row);
  click_row(sound_row);
  machine.call([&] {
    EXPECT_EQ(program.session.edit_step, 2);
    EXPECT_TRUE(program.session.follow_play);
    EXPECT_FALSE(machine.engine().sound_output().on);
    EXPECT_EQ(row_text(edit_step_row), "EDIT STEP          2");
    EXPECT_EQ(kept_file(), "<none>");  // nothing written before OK
  });
  click_ok();
  run();
  EXPECT_TRUE(machine.script_done());
  EXPECT_EQ(under_the_box(), before);  // the box is gone, the screen as it was
  const SettingsParse kept = parse_settings(kept_file());
  ASSERT_EQ(kept.error, "");
  EXPECT_EQ(kept.settings.window.scale, 4);
  // Pixels was never clicked, so the kept value stays as SetUp gave it.
  EXPECT_FALSE(kept.settings.window.square_pixels);
  EXPECT_EQ(kept.settings.sound.buffer_frames, 512);
  EXPECT_FALSE(kept.settings.sound.on);
  EXPECT_EQ(kept.settings.edit_step, 2);
  EXPECT_TRUE(kept.settings.follow_play);
}

TEST_F(SettingsBox, ValuesGoRoundWithinTheirRange) {
  machine.set_window_settings(WindowSettings{1, false, false});
  click_menu(slot_config);
  right_click_row(scale_row);  // below 1: the largest
  machine.call([&] { EXPECT_EQ(machine.window_settings().scale, 16); });
  click_row(scale_row);        // past the largest: 1
  for (int i = 0; i < 4; ++i) click_row(buffer_row);  // 128 256 512 128 256
  right_click_row(edit_step_row);  // below 0: 16
  click_row(pixels_row);
  click_row(fullscreen_row);
  click_ok();
  run();
  // Pixels and full screen were each toggled once from false, and scale came back to 1 after
  // wrapping.
  EXPECT_EQ(machine.window_settings(), (WindowSettings{1, true, true}));
  EXPECT_EQ(machine.engine().sound_output().buffer_frames, 256);
  EXPECT_EQ(program.session.edit_step, 16);
}

TEST_F(SettingsBox, CancelPutsBackWhatWasInEffectAndKeepsNothing) {
  // This folder entry is not shown in the box, so CANCEL must keep Settings whole, not just the
  // rows it displays.
  program.settings.folders["*.NWT"] = folder.path().string();
  const Settings kept_before = program.settings;
  click_menu(slot_config);
  click_row(pixels_row);
  click_row(fullscreen_row);
  click_row(sound_row);
  click_row(follow_row);
  click_row(edit_step_row);
  machine.call([&] { EXPECT_TRUE(machine.window_settings().fullscreen); });
  click_cancel();
  run();
  // The defaults from SetUp, which is what was in effect before the box opened.
  EXPECT_EQ(machine.window_settings(), WindowSettings{});
  EXPECT_EQ(machine.engine().sound_output(), SoundOutput{});
  EXPECT_EQ(program.session.edit_step, 0);
  EXPECT_FALSE(program.session.follow_play);
  EXPECT_EQ(program.settings, kept_before);
  EXPECT_EQ(kept_file(), "<none>");
}

TEST_F(SettingsBox, EscapeCancelsToo) {
  click_menu(slot_config);
  click_row(scale_row);
  machine.press(std::string(1, key::escape));
  run();
  EXPECT_TRUE(machine.script_done());
  // 3 was the scale before the click, so Escape undid the step to 4.
  EXPECT_EQ(machine.window_settings().scale, 3);
}

TEST_F(SettingsBox, ACommandLineOptionOfThisRunIsNotKeptByAChangeToAnotherRow) {
  Settings from_file;
  from_file.window.scale = 2;
  take_settings(program, from_file, conf);
  // Full screen is on for this run only; the file says scale 2 with full screen off.
  machine.set_window_settings(WindowSettings{2, false, true});  // --fullscreen given
  click_menu(slot_config);
  click_row(scale_row);
  click_ok();
  run();
  const SettingsParse kept = parse_settings(kept_file());
  // Only the clicked row changes what is kept: scale 2 -> 3, while full screen keeps the file's
  // value.
  EXPECT_EQ(kept.settings.window.scale, 3);
  EXPECT_FALSE(kept.settings.window.fullscreen);
  EXPECT_TRUE(machine.window_settings().fullscreen);  // still in effect for this run
}

TEST_F(SettingsBox, TheSettingsFileGivesTheEditorsValuesAtStartAndADamagedOneIsIgnored) {
  std::string error, warning;
  ASSERT_TRUE(write_text_file(conf, "edit_step = 3\nfollow_play = on\n", error)) << error;
  const Settings read = read_settings_file(conf, warning);
  EXPECT_EQ(warning, "");
  take_settings(program, read, conf);
  EXPECT_EQ(program.session.edit_step, 3);
  EXPECT_TRUE(program.session.follow_play);

  ASSERT_TRUE(write_text_file(conf, "edit_step = 3\nscale = huge\n", error)) << error;
  EXPECT_EQ(read_settings_file(conf, warning), Settings{});
  EXPECT_EQ(warning, conf.string() + ": line 2: scale is 1 to 16 or fit; the file is ignored");
  EXPECT_EQ(read_settings_file(folder.path() / "none.conf", warning), Settings{});
  EXPECT_EQ(warning, "");  // no file is no damage
}

TEST_F(SettingsBox, EachFileMaskOpensInTheFolderItWasLastUsedIn) {
  folder.folder("songs");
  folder.folder("mods");
  folder.file("songs/a.nwt");
  folder.file("mods/b.mod");
  // LOAD MOD from mods, then SAVE... no song: use the boxes' own cancel after choosing folders.
  fs::current_path(folder.path() / "mods");
  click_menu(slot_load_mod);
  machine.click(152, 136);  // the name field
  machine.type("nothere");
  machine.press("\r");
  machine.press("O");
  fs::path mod_folder = folder.path() / "mods";
  machine.call([&] { fs::current_path(folder.path() / "songs"); });
  machine.type("L");
  // The folder entered between the boxes is still current after them.
  machine.call([&] { EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path() / "songs")); });
  machine.click(152, 136);
  machine.type("nothere");
  machine.press("\r");
  machine.press("O");
  click_menu(slot_load_mod);  // back in mods, where a module was last asked for
  machine.call([&] { EXPECT_TRUE(fs::equivalent(fs::current_path(), mod_folder)); });
  machine.click(205, 146);  // cancel
  run();
  EXPECT_TRUE(machine.script_done());
  const SettingsParse kept = parse_settings(kept_file());
  ASSERT_EQ(kept.error, "");
  // Each mask is kept with the folder its own box was last used in.
  EXPECT_TRUE(fs::equivalent(kept.settings.folders.at("*.MOD"), mod_folder));
  EXPECT_TRUE(fs::equivalent(kept.settings.folders.at("*.NWT"), folder.path() / "songs"));
}

}  // namespace
}  // namespace nw::test
