#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/file_dialog.h"
#include "files/file_dialog_fixture.h"
#include "files/error_report.h"
#include "platform/web/web_files.h"
#include "program/program.h"
#include "support/screen_reader.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Places inside the FILES BOX a user clicks. The pointer is drawn below and right of the click, so
// clicks sit at the right end of their regions, clear of the text the tests read.
constexpr int row_x = 198;
constexpr int row_y(int i) { return 72 + 6 * i; }
constexpr int name_field_x = 152, name_field_y = 136;
constexpr int ok_x = 130, ok_y = 146, cancel_x = 185, cancel_y = 146;
constexpr int scroll_x = 209, scroll_up_y = 72, scroll_down_y = 125;
constexpr int drive_y = 84, drive_a_x = 207, drive_b_x = 211;

const std::string empty_row = "file " + std::string(12, ' ');
constexpr uint8_t directory_colour = 1, file_colour = 0, mask_colour = 3, box_mark = 77;

struct FileDialogTest : ::testing::Test {
  test::TempFolder folder;  // first: the program starts in it (drive A)
  HeadlessMachine headless;
  test::WatchedInput input{headless};
  Program program{input.machine()};
  std::vector<uint8_t> screen_before;

  void SetUp() override {
    program.pointer.has_mouse = 1;
    // The panel as the sprite sheet paints it: purple, with a mark in its bottom-right corner.
    for (int y = 0; y < 109; ++y)
      for (int x = 0; x < 119; ++x) program.sprite_sheet_picture().at(static_cast<uint16_t>(320 * y + x)) = 2;
    program.sprite_sheet_picture().at(320 * 108 + 118) = box_mark;
    for (int i = 0; i < 64000; ++i) program.screen()[i] = static_cast<uint8_t>(i % 251);
    screen_before.assign(program.screen(), program.screen() + 64000);
  }

  std::string run(const std::string& mask) {
    try {
      return file_dialog(program, mask);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "the dialog was still open when the script ran out";
      return "<still open>";
    }
  }

  const uint8_t* frame(int event) const { return input.frames().at(static_cast<size_t>(event)).data(); }
  std::string row(int event, int i, uint8_t colour) const {
    return test::read_text(frame(event), 105, 70 + 6 * i, 12, colour, 2);
  }
  std::string name_field(int event) const { return test::read_trimmed(frame(event), 105, 134, 12, file_colour, 1); }
  // The rows as the user reads them at an event: text in directory colour, or in file colour.
  std::vector<std::string> rows(int event, int count) const {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      const std::string as_directory = row(event, i, directory_colour);
      out.push_back(as_directory != std::string(12, ' ') ? "dir " + as_directory : "file " + row(event, i, file_colour));
    }
    return out;
  }
  bool screen_restored() { return std::memcmp(screen_before.data(), program.screen(), 64000) == 0; }
};

TEST_F(FileDialogTest, ListsDirectoriesFirstThenTheMaskedFilesAndRestoresTheScreen) {
  folder.folder("songs");
  folder.folder("Alpha");
  folder.file("song.mod", "x");
  folder.file("BEAT.MOD");
  folder.file("notes.nwt");
  folder.file("my long tune.mod");
  headless.click(cancel_x, cancel_y);

  EXPECT_EQ(run("*.MOD"), "");
  ASSERT_EQ(input.frames().size(), 1u);
  EXPECT_EQ(rows(0, 8), (std::vector<std::string>{
                            "dir         .   ", "dir         ..  ", "dir ALPHA   .   ", "dir SONGS   .   ",
                            "file BEAT    .MOD", "file MYLONG~1.MOD", "file SONG    .MOD", empty_row}));
  EXPECT_EQ(test::read_trimmed(frame(0), 105, 60, 13, mask_colour), "*.MOD");
  EXPECT_EQ(frame(0)[320 * (45 + 108) + 100 + 118], box_mark);  // the panel's own face
  EXPECT_EQ(name_field(0), "");
  EXPECT_TRUE(screen_restored());
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path()));
}

TEST_F(FileDialogTest, TypedNamesTakeTheMaskExtensionOnEnter) {
  struct Case {
    const char* keys;
    const char* mask;
    const char* shown;     // the field when Enter is pressed
    const char* returned;  // by OK
  };
  const Case cases[] = {
      {"song", "*.TRK", "SONG", "SONG.TRK"},
      {"A.NWT", "*.NWT", "A.NWT", "A.NWT.NWT"},
      {"songx\b", "*.MOD", "SONG", "SONG.MOD"},           // Backspace takes the last character back
      {"\b\bab", "*.MOD", "AB", "AB.MOD"},                // and does nothing on an empty field
      {"abcdefghijklmnop", "*.NWT", "ABCDEFGHIJKL", "ABCDEFGHIJKL.NWT"},  // 12 characters at most
      {"a-b_c!7", "*.TRK", "ABC7", "ABC7.TRK"},           // only digits, letters and "."
  };
  for (const Case& c : cases) {
    HeadlessMachine machine;
    test::WatchedInput watched(machine);
    Program p(watched.machine());
    p.pointer.has_mouse = 1;
    machine.click(name_field_x, name_field_y);
    machine.type(c.keys);
    machine.press("\r");
    machine.press("O");
    EXPECT_EQ(file_dialog(p, c.mask), c.returned) << c.keys;
    const auto& frames = watched.frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(test::read_trimmed(frames[frames.size() - 2].data(), 105, 134, 12, file_colour), c.shown) << c.keys;
  }
}

TEST_F(FileDialogTest, EscapeWhileTypingEmptiesTheNameAndOkThenReturnsNothing) {
  program.song_file_base = "TUNE";
  headless.click(name_field_x, name_field_y);
  headless.type("abc");
  headless.press("\x1b");
  headless.click(ok_x, ok_y);
  EXPECT_EQ(run("*.NWT"), "");
  EXPECT_EQ(name_field(0), "TUNE.NWT");  // offered before typing
  EXPECT_EQ(name_field(static_cast<int>(input.frames().size()) - 1), "");
}

TEST_F(FileDialogTest, OkWithoutANameReturnsNothingAndCancelForgetsTheDefault) {
  headless.click(ok_x, ok_y);
  EXPECT_EQ(run("*.NWT"), "");

  program.song_file_base = "SONG";
  headless.click(ok_x, ok_y);
  EXPECT_EQ(run("*.MOD"), "SONG.MOD");
  headless.press("C");
  EXPECT_EQ(run("*.MOD"), "");
  headless.press("O");
  EXPECT_EQ(run("*.TRK"), "SONG.TRK");
  EXPECT_TRUE(screen_restored());
}

TEST_F(FileDialogTest, OneClickSelectsASecondOnTheSameFileReturnsIt) {
  folder.file("a.nwt");
  folder.file("b.nwt");
  // Records: ".", "..", A.NWT, B.NWT.
  headless.click(row_x, row_y(2));
  headless.click(row_x, row_y(3));  // another file: the selection moves
  headless.click(row_x, row_y(3));
  EXPECT_EQ(run("*.NWT"), "B.NWT");
  ASSERT_EQ(input.frames().size(), 3u);
  EXPECT_EQ(name_field(1), "A.NWT");
  EXPECT_EQ(name_field(2), "B.NWT");

  headless.click(row_x, row_y(2));
  headless.press("O");  // one click and OK take the selected file too
  EXPECT_EQ(run("*.NWT"), "A.NWT");
}

TEST_F(FileDialogTest, TheLineTwoRowsShareBelongsToTheRowWhoseNameIsOnIt) {
  folder.file("a.nwt");
  folder.file("b.nwt");
  // Records: ".", "..", A.NWT, B.NWT. Line 88 is the last line of row 2's region, the first of
  // row 3's and the top line of B.NWT's text; line 87, the gap under A.NWT, is row 2's alone.
  headless.click(row_x, 88);
  headless.click(row_x, 87);
  headless.click(row_x, 87);
  EXPECT_EQ(run("*.NWT"), "A.NWT");
  EXPECT_EQ(name_field(1), "B.NWT");
  EXPECT_EQ(name_field(2), "A.NWT");
}

TEST_F(FileDialogTest, DotDotListsTheParentFromTheTop) {
  folder.folder("inner/deeper");
  folder.file("inner/x.trk");
  folder.file("top.trk");
  fs::current_path(folder.path() / "inner");
  headless.click(row_x, row_y(1));  // ".."
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.TRK"), "");
  EXPECT_EQ(rows(0, 4), (std::vector<std::string>{"dir         .   ", "dir         ..  ", "dir DEEPER  .   ",
                                                 "file X       .TRK"}));
  EXPECT_EQ(rows(1, 4), (std::vector<std::string>{"dir         .   ", "dir         ..  ", "dir INNER   .   ",
                                                 "file TOP     .TRK"}));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path()));  // left where the dialog went, though cancelled
}

TEST_F(FileDialogTest, AClickOnADirectoryEntersIt) {
  folder.folder("Songs");
  folder.file("Songs/tune.nwt");
  headless.click(row_x, row_y(2));
  headless.click(row_x, row_y(2));
  headless.click(row_x, row_y(2));
  EXPECT_EQ(run("*.NWT"), "TUNE.NWT");
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path() / "Songs"));
}

TEST_F(FileDialogTest, ScrollsByNineWithinTheRecords) {
  for (int i = 0; i < 23; ++i) folder.file("F" + std::to_string(10 + i) + ".MOD");
  // 25 records: ".", "..", then F10 .. F32; record k (k >= 2) is F(8 + k).
  const auto file_row = [](int record) { return "F" + std::to_string(8 + record) + "     .MOD"; };
  headless.click(scroll_x, scroll_down_y);
  headless.click(scroll_x, scroll_down_y);
  headless.click(scroll_x, scroll_up_y);
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.MOD"), "");
  ASSERT_EQ(input.frames().size(), 4u);
  const int expected_top[] = {0, 9, 15, 6};
  for (int event = 1; event < 4; ++event) {
    const int top = expected_top[event];
    EXPECT_EQ(row(event, 0, file_colour), file_row(top)) << event;
    EXPECT_EQ(row(event, 9, file_colour), file_row(top + 9)) << event;
  }
  EXPECT_EQ(row(0, 0, directory_colour), "        .   ");
}

TEST_F(FileDialogTest, TheWheelScrollsThreeRowsANotchWithinTheRecords) {
  for (int i = 0; i < 23; ++i) folder.file("F" + std::to_string(10 + i) + ".MOD");
  // 25 records, ten rows shown: the last full page starts at record 15.
  const auto file_row = [](int record) { return "F" + std::to_string(8 + record) + "     .MOD"; };
  headless.wheel(-1);  // towards the user: down the list
  headless.wheel(-4);  // past the end: held at the last page
  headless.wheel(2);
  headless.wheel(5);   // past the start: held at the first record
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.MOD"), "");
  ASSERT_EQ(input.frames().size(), 5u);
  // Each frame is the list as it stood when the next notch or click came.
  const int expected_top[] = {0, 3, 15, 9, 0};
  for (int event = 1; event < 5; ++event) {
    const int top = expected_top[event];
    if (top >= 2) {
      EXPECT_EQ(row(event, 0, file_colour), file_row(top)) << event;
    }
    EXPECT_EQ(row(event, 9, file_colour), file_row(top + 9)) << event;
  }
  EXPECT_EQ(row(4, 0, directory_colour), "        .   ");
  EXPECT_TRUE(screen_restored());
}

TEST_F(FileDialogTest, DriveAIsTheStartFolderAndADriveWithoutARootKeepsTheListing) {
  folder.folder("sub");
  folder.file("sub/deep.nwt");
  folder.file("start.nwt");
  fs::current_path(folder.path() / "sub");
  headless.click(drive_b_x, drive_y);
  headless.click(drive_a_x, drive_y);
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.NWT"), "");
  EXPECT_EQ(row(1, 2, file_colour), "DEEP    .NWT");  // B: nothing changed
  EXPECT_EQ(row(2, 3, file_colour), "START   .NWT");  // A: the folder the program started in
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path()));

  program.status_message.clear();
  headless.click(drive_b_x, drive_y);
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.NWT"), "");
  EXPECT_EQ(program.status_message, error_text(error::disk_not_ready));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path()));
}

TEST_F(FileDialogTest, AFailedDirectoryChangeIsReportedAndTheFolderListedAgain) {
  folder.folder("gone");
  folder.file("here.trk");
  // The folder vanishes between the listing and the click on it.
  input.on_event([&](int event) {
    if (event == 0) fs::remove(folder.path() / "gone");
  });
  headless.click(row_x, row_y(2));
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.TRK"), "");
  EXPECT_EQ(program.status_message, error_text(error::file_not_found));
  EXPECT_EQ(rows(1, 4), (std::vector<std::string>{"dir         .   ", "dir         ..  ", "file HERE    .TRK",
                                                 empty_row}));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path()));
}

TEST_F(FileDialogTest, AClickBelowTheLastRecordDoesNothing) {
  folder.file("only.mod");
  program.scratch_buffer().fill('Z');  // stale bytes a careless dialog would take for a name
  headless.click(row_x, row_y(5));
  headless.click(row_x, row_y(5));
  headless.press("O");
  EXPECT_EQ(run("*.MOD"), "");
  EXPECT_EQ(name_field(2), "");
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.path()));
}

TEST_F(FileDialogTest, APickedLongNameOpensTheRealFile) {
  folder.file("my favourite tune.mod", "the module");
  headless.click(row_x, row_y(2));
  headless.click(row_x, row_y(2));
  const std::string picked = run("*.MOD");
  EXPECT_EQ(picked, "MYFAVO~1.MOD");
  const FileResult opened = program.machine.files.open(picked);
  ASSERT_TRUE(opened.ok());
  uint8_t bytes[10] = {};
  program.machine.files.read(opened.value, bytes, 10);
  program.machine.files.close(opened.value);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10), "the module");
}

TEST_F(FileDialogTest, ChangingDirectoryForgetsTheNameAndTheSelection) {
  folder.folder("other");
  folder.file("other/a.nwt");
  folder.file("a.nwt");
  // Records here: ".", "..", OTHER, A.NWT; in OTHER: ".", "..", A.NWT.
  headless.click(row_x, row_y(3));  // select A.NWT here
  headless.click(row_x, row_y(2));  // into OTHER
  headless.click(row_x, row_y(2));  // A.NWT there: one click only selects it
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(run("*.NWT"), "");
  EXPECT_EQ(name_field(1), "A.NWT");
  EXPECT_EQ(name_field(2), "");
  EXPECT_EQ(name_field(3), "A.NWT");
}

// On a web page's drives the page copies dropped files into the folder while the box may be open:
// they are listed at once, the list still where it was scrolled to and the chosen name kept.
TEST_F(FileDialogTest, FilesPutIntoTheFolderFromOutsideAreListedAtOnce) {
  for (int i = 0; i < 12; ++i) folder.file("F" + std::to_string(10 + i) + ".MOD");
  WebFiles store(folder.path().string());
  Program web(Machine{headless, input, input, headless.engine(), store});
  web.pointer.has_mouse = 1;
  web.sprite_sheet_picture() = program.sprite_sheet_picture();
  // 14 records: ".", "..", F10 .. F21; ten rows shown, so the last page starts at record 4.
  headless.click(scroll_x, scroll_down_y);
  headless.click(row_x, row_y(9));  // F21.MOD
  headless.call([&] {
    folder.file("A.MOD");
    folder.file("Z.MOD");
    folder.file("NOTES.TXT");  // not under the mask
    store.note_outside_change();
  });
  headless.click(scroll_x, scroll_down_y);
  headless.click(ok_x, ok_y);
  EXPECT_EQ(file_dialog(web, "*.MOD"), "F21.MOD");
  ASSERT_EQ(input.frames().size(), 4u);
  EXPECT_EQ(row(1, 0, file_colour), "F12     .MOD");
  // Now ".", "..", A.MOD, F10 .. F21, Z.MOD: the list still starts at record 4, F11.
  EXPECT_EQ(row(2, 0, file_colour), "F11     .MOD");
  EXPECT_EQ(row(2, 9, file_colour), "F20     .MOD");
  EXPECT_EQ(name_field(2), "F21.MOD");
  // The last page now starts at record 6 and ends with the new file.
  EXPECT_EQ(row(3, 9, file_colour), "Z       .MOD");
  EXPECT_FALSE(store.take_outside_change());
}

// The same box listing a bank's voices: numbered rows, two clicks or OK pick one, and neither the
// name field nor the drives act.
struct BankListTest : FileDialogTest {
  std::vector<std::string> voices;
  BankListTest() {
    for (int i = 0; i < 30; ++i) voices.push_back(i == 1 ? "Bright Acoustic Piano" : "voice " + std::to_string(i));
  }
  int pick(const std::string& title) {
    try {
      return pick_from_list(program, title, voices);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "the list was still open when the script ran out";
      return -2;
    }
  }
};

TEST_F(BankListTest, RowsShowNumberAndNameAndTwoClicksPickAnEntry) {
  folder.file("A.SBI");
  headless.click(row_x, row_y(1));
  headless.click(name_field_x, name_field_y);  // no name to type here
  headless.click(drive_b_x, drive_y);          // nor a drive to change
  headless.click(row_x, row_y(1));
  EXPECT_EQ(pick("GENMIDI-BANK-OF-VOICES"), 1);
  ASSERT_EQ(input.frames().size(), 4u);
  EXPECT_EQ(row(0, 0, file_colour), "001 VOICE 0 ");
  EXPECT_EQ(row(0, 1, file_colour), "002 BRIGHT A");
  EXPECT_EQ(test::read_trimmed(frame(0), 105, 60, 13, mask_colour), "GENMIDI-BANK-");
  EXPECT_EQ(name_field(1), "002 BRIGHT A");
  EXPECT_EQ(name_field(3), "002 BRIGHT A");
  EXPECT_TRUE(screen_restored());
}

TEST_F(BankListTest, OkPicksTheClickedEntryCancelAndOkWithoutOnePickNothing) {
  headless.click(scroll_x, scroll_down_y);  // rows 9.. shown
  headless.click(row_x, row_y(3));
  headless.click(ok_x, ok_y);
  EXPECT_EQ(pick("BANK"), 12);
  headless.click(row_x, row_y(3));
  headless.click(cancel_x, cancel_y);
  EXPECT_EQ(pick("BANK"), -1);
  headless.click(ok_x, ok_y);
  EXPECT_EQ(pick("BANK"), -1);
  headless.press("C");
  EXPECT_EQ(pick("BANK"), -1);
}

}  // namespace
}  // namespace nw
