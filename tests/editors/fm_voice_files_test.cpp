// L, S, Page Up and Page Down in the FM voice editor: whole voices from and to files and from the
// built-in bank, through the FILES BOX, each one undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editors/fm_voice_editor_test_support.h"
#include "editors/fm_voice_files.h"
#include "editors/voice_bank.h"
#include "files/file_dialog_fixture.h"
#include "files/voice_files.h"
#include "files/wad_lump.h"
#include "platform/keyboard.h"
#include "playback/note_tables.h"
#include "shell/file_dialog.h"
#include "shell/main_screen.h"
#include "support/screen_reader.h"

namespace nw::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int row_x = 198;
// Example: row 2, the first file in the folder, is clicked at y 84.
constexpr int row_y(int i) { return 72 + 6 * i; }  // row 0 ".", row 1 "..", then the files
// The FILES BOX name field, clicked before a name is typed.
constexpr int name_field_x = 152, name_field_y = 136;

// The tests expect this voice to show multiple 1, total level 26 and feedback 5 in the editor.
const FmVoice brass = make_fm_voice({0x21, 0x1A, 0xA4, 0x35, 0x01}, {0x61, 0x05, 0xC2, 0x56, 0x00}, 0x0B, "BRASSY");

// Each test writes its files into folder and expects to find them in the FILES BOX list, starting
// at row 2.
struct FmVoiceFiles : FmEditorTest {
  TempFolder folder;

  FmVoiceFiles() {
    // pick_entry serves the list of voices that opens when a bank name is typed.
    program.ask_file_name = file_dialog;  // the shell's part, as start-up wires it
    program.pick_entry = pick_from_list;
  }
  void write(const std::string& name, const Bytes& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the editor reads it.
    std::ofstream(folder.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes read(const std::string& name) {
    // A file that is missing reads as an empty vector.
    std::ifstream in(folder.path() / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The tests pick an entry with two clicks on the same row.
  void pick_row(int i) {
    click({row_x, row_y(i)});
    click({row_x, row_y(i)});
  }
  void type_name(const std::string& name) {
    click({name_field_x, name_field_y});
    // Enter ends the field, and O then accepts the box. In the bank-list test, C cancels instead.
    machine.type(name);
    machine.press("\r");
    machine.press("O");
  }
  // Each load, save or bank step is expected to be one undo step.
  void undo() { machine.press(std::string(1, key::undo)); }
  FmVoice voice(int instrument) { return voice_of_instrument(program.song, instrument); }
  // The status text in white, 65 characters wide, with its padding trimmed.
  std::string status_line() {
    return read_trimmed(machine.frame(), main_screen::status_x, main_screen::status_y, 65, layout::white);
  }
};

TEST_F(FmVoiceFiles, LLoadsAnSbiPickedWithTwoClicksAndUndoTakesItBack) {
  write("BRASS.SBI", write_sbi(brass));
  // All 64 record bytes, not just the 13 voice bytes, so the undo check covers every byte a load
  // may change.
  const auto before = record_bytes(3);
  machine.press("L");
  pick_row(2);
  // false: the script runs out while the editor is still waiting, so the screen stays as the user
  // last saw it.
  EXPECT_FALSE(run(3));
  EXPECT_EQ(voice(3), brass);
  EXPECT_TRUE(on_off_highlighted());
  EXPECT_EQ(shown(field_multiple), "001");  // modulator 0x21: multiple 1
  // 26 is 0x1A, the second of brass's modulator bytes.
  EXPECT_EQ(shown(field_total_level), "026");
  // The feedback byte 0x0B gives (0x0B >> 1) & 7 = 5.
  EXPECT_EQ(shown(field_feedback), "005");
  EXPECT_EQ(status_line(), "VOICE BRASSY");

  undo();
  EXPECT_FALSE(run(3));
  EXPECT_EQ(record_bytes(3), before);
  EXPECT_TRUE(on_off_plain());
}

TEST_F(FmVoiceFiles, SSavesTheVoiceAsSbiAndLBringsItBackIntoAnotherInstrument) {
  put_voice(program.song, 5, brass);
  machine.press("S");
  // Only MINE is typed, and the file below is expected as MINE.SBI.
  type_name("MINE");
  EXPECT_FALSE(run(5));
  EXPECT_EQ(read("MINE.SBI"), write_sbi(brass));

  machine.press("L");
  pick_row(2);  // ".", "..", MINE.SBI
  EXPECT_FALSE(run(6));
  EXPECT_EQ(voice(6), brass);
}

TEST_F(FmVoiceFiles, ATypedBankNameListsItsVoicesToPickOneWithTwoClicks) {
  const FmVoice soft = make_fm_voice({0x01, 0x3F, 0xF1, 0x11, 0}, {0x01, 0x00, 0x81, 0x13, 0}, 0x00, "SOFT");
  write("SET.IBK", write_ibk(std::vector<FmVoice>{soft, brass}));
  // Cancelled from the list: nothing changes.
  machine.press("L");
  type_name("SET.IBK");
  // C cancels the voice list, so the record must come out of the run unchanged.
  machine.press("C");
  const auto before = record_bytes(2);
  EXPECT_FALSE(run(2));
  EXPECT_EQ(record_bytes(2), before);

  machine.press("L");
  type_name("SET.IBK");
  // The voice list has no "." and ".." rows, so row 1 is voice 1.
  pick_row(1);  // the second voice of the bank
  EXPECT_FALSE(run(2));
  FmVoice expected = brass;
  EXPECT_EQ(voice(2).record, expected.record);
  EXPECT_EQ(voice(2).name, "BRASSY");
}

TEST_F(FmVoiceFiles, AFileThatHoldsNoVoiceChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* status;
  };
  Bytes cut = write_sbi(brass);
  cut.resize(20);
  // A 70-byte file whose two offsets, 200 and 220, lie past its end. Its name says .SBI, yet the
  // error expected names bank offsets, so the loader is expected to judge the file by its
  // contents.
  Bytes offsets(28 + 12 + 30, 0);  // a bank whose offsets point past its end
  std::copy_n("ADLIB-", 6, offsets.begin() + 2);
  offsets[8] = 1;
  offsets[10] = 1;
  offsets[12] = 200;
  offsets[16] = 220;
  const Case cases[] = {
      {"JUNK.SBI", Bytes(52, 0x41), "ERROR: FILE IS NOT AN INSTRUMENT FILE!"},
      {"CUT.SBI", cut, "ERROR: FILE IS TOO SHORT, NOTHING LOADED!"},
      {"BANK.SBI", offsets, "ERROR: BANK OFFSETS POINT OUTSIDE THE FILE!"},
  };
  put_voice(program.song, 4, brass);
  const auto before = record_bytes(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With one file in the folder, that file is always row 2.
    write(c.name, c.bytes);  // the only file in the folder
    machine.press("L");
    pick_row(2);
    EXPECT_FALSE(run(4));
    EXPECT_EQ(record_bytes(4), before);
    EXPECT_EQ(status_line(), c.status);
    // Removed, so the next case's file is again the only one in the folder.
    std::filesystem::remove(folder.path() / c.name);
  }
  // A name typed for a file that is not there.
  machine.press("L");
  type_name("NOWHERE.OP2");
  EXPECT_FALSE(run(4));
  EXPECT_EQ(record_bytes(4), before);
  // Only the presence of an error is checked for a missing file, not its wording.
  EXPECT_NE(status_line().find("ERROR"), std::string::npos) << status_line();
}

// A trailing .SBI, in either case, is dropped only when the name before it already has an
// extension. PIANO and PIANO.SBI are kept as typed.
TEST(VoiceFileNames, TheExtensionTheBoxAddsToATypedNameIsDropped) {
  EXPECT_EQ(voice_file_asked("GENMIDI.OP2.SBI"), "GENMIDI.OP2");
  EXPECT_EQ(voice_file_asked("PIANO.SBI"), "PIANO.SBI");
  EXPECT_EQ(voice_file_asked("PIANO"), "PIANO");
  EXPECT_EQ(voice_file_asked("BANK.IBK.sbi"), "BANK.IBK");
}

// The bank as the program reads it at start-up: Freedoom's, which the Makefile installs.
struct FmBankSteps : FmVoiceFiles {
  FmBankSteps() {
    load_voice_bank(program, std::string(freedoom_wad_path));
    // On failure the loader's status is printed, to show why the bank is short.
    EXPECT_EQ(program.voice_bank.size(), static_cast<size_t>(op2_voice_count)) << program.voice_bank_status;
  }
};

// The operator registers of channel 0: the modulator at slot 0, the carrier at slot 3.
std::vector<std::pair<int, int>> channel0_voice_writes(const FmVoice& v) {
  // Eleven writes for channel 0: five for each operator plus 0xC0.
  const OperatorRegisters m = modulator_of(v), c = carrier_of(v);
  return {{0x20, m.r20}, {0x40, m.r40}, {0x60, m.r60}, {0x80, m.r80}, {0xE0, m.rE0},
          {0x23, c.r20}, {0x43, c.r40}, {0x63, c.r60}, {0x83, c.r80}, {0xE3, c.rE0}, {0xC0, channel_c0(v)}};
}

TEST_F(FmBankSteps, PageDownStepsThroughTheBankPlayingEachVoiceAndUndoGoesBackOneVoiceAtATime) {
  const auto before = record_bytes(7);
  machine.press_extended(key::page_down);
  EXPECT_FALSE(run(7));
  EXPECT_EQ(voice(7).record, program.voice_bank[0].record);
  EXPECT_EQ(voice(7).name, "Acoustic Grand Piano");  // the first 20 characters a record holds
  EXPECT_EQ(status_line(), "BANK 001 ACOUSTIC GRAND PIANO");
  EXPECT_TRUE(on_off_highlighted());

  // The preview: the voice on channel 0, C-4 keyed on, then keyed off again.
  const auto writes = opl_writes();
  // Each register write only has to appear somewhere in the log; their order is not checked.
  for (const auto& w : channel0_voice_writes(program.voice_bank[0]))
    EXPECT_NE(std::find(writes.begin(), writes.end(), w), writes.end()) << std::hex << w.first << " " << w.second;
  const uint16_t f = fm_value(bank_preview_note);
  // Key-on: 0x20 combined with the top bits of the frequency word of bank_preview_note.
  const auto on = std::find(writes.begin(), writes.end(), std::pair<int, int>{0xB0, 0x20 | f >> 8});
  ASSERT_NE(on, writes.end());
  // The frequency's low byte must be written before the key-on.
  EXPECT_NE(std::find(writes.begin(), on, std::pair<int, int>{0xA0, f & 0xFF}), on);
  const auto off = std::find_if(on + 1, writes.end(), [](auto w) { return w.first == 0xB0 && (w.second & 0x20) == 0; });
  EXPECT_NE(off, writes.end()) << "the preview note is keyed off";

  machine.press_extended(key::page_down);
  machine.press_extended(key::page_down);
  EXPECT_FALSE(run(7));
  EXPECT_EQ(voice(7).name, "Electric Grand Piano");
  // The multiple is the low 4 bits of record byte 1, shown as three digits: a value of 2 reads
  // "002".
  EXPECT_EQ(shown(field_multiple), std::string(3 - std::to_string(program.voice_bank[2].record[1] & 15).size(), '0') +
                                        std::to_string(program.voice_bank[2].record[1] & 15));
  machine.press_extended(key::page_up);
  EXPECT_FALSE(run(7));
  EXPECT_EQ(voice(7).name, "Bright Acoustic Pian");

  // Four steps were taken (three Page Down and one Page Up), so four undos retrace them one voice
  // at a time, and the fourth ends on the bytes from before.
  for (const char* name : {"Electric Grand Piano", "Bright Acoustic Pian", "Acoustic Grand Piano"}) {
    undo();
    EXPECT_FALSE(run(7));
    EXPECT_EQ(voice(7).name, name);
  }
  // The fourth undo goes back past the first bank step, to the record as it was before.
  undo();
  EXPECT_FALSE(run(7));
  EXPECT_EQ(record_bytes(7), before);
}

TEST_F(FmBankSteps, PageUpFromTheStartWrapsToTheBanksLastVoice) {
  // With no bank position yet, Page Up goes to the last voice; Page Down from there wraps round to
  // the first.
  machine.press_extended(key::page_up);
  EXPECT_FALSE(run(1));
  EXPECT_EQ(voice(1).name, "Open Triangle");
  machine.press_extended(key::page_down);
  EXPECT_FALSE(run(1));
  EXPECT_EQ(voice(1).name, "Acoustic Grand Piano");
}

// The web page carries only the GENMIDI lump, in a WAD of its own: the same bank, read the same way.
TEST_F(FmBankSteps, TheBankLumpInAWadOfItsOwnGivesTheSameBankAndStepsThroughIt) {
  std::ifstream in(std::string(freedoom_wad_path), std::ios::binary);
  const std::vector<uint8_t> wad{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const LumpFind lump = find_wad_lump(wad, "GENMIDI");
  ASSERT_TRUE(lump.found) << lump.status;
  const std::vector<uint8_t> own = write_one_lump_wad("GENMIDI", lump.bytes);
  // 16 << 10 is 16384 bytes.
  EXPECT_LT(own.size(), size_t{16} << 10);
  const std::filesystem::path own_path = folder.path() / "genmidi.wad";
  std::ofstream(own_path, std::ios::binary).write(reinterpret_cast<const char*>(own.data()),
                                                  static_cast<std::streamsize>(own.size()));
  // Copied before the reload replaces program.voice_bank.
  const std::vector<FmVoice> whole = program.voice_bank;
  load_voice_bank(program, own_path.string());
  ASSERT_EQ(program.voice_bank.size(), whole.size()) << program.voice_bank_status;
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(program.voice_bank[i].record, whole[i].record) << i;
    EXPECT_EQ(program.voice_bank[i].name, whole[i].name) << i;
  }
  machine.press_extended(key::page_down);
  EXPECT_FALSE(run(3));
  EXPECT_EQ(status_line(), "BANK 001 ACOUSTIC GRAND PIANO");
}

TEST_F(FmVoiceFiles, WithoutTheBankPageDownSaysItIsMissingAndChangesNothing) {
  load_voice_bank(program, (folder.path() / "no.wad").string());
  const auto before = record_bytes(7);
  machine.press_extended(key::page_down);
  EXPECT_FALSE(run(7));
  EXPECT_EQ(record_bytes(7), before);
  EXPECT_EQ(status_line(), voice_bank_missing);
  // With no bank there is no preview, so the chip is not written at all.
  EXPECT_TRUE(opl_writes().empty());
}

// In test mode the letters are piano keys: L and S play notes and load or save nothing.
TEST_F(FmVoiceFiles, InTestModeLAndSArePianoKeys) {
  put_voice(program.song, 2, brass);
  click(fm_test_point());
  machine.press("L");
  machine.press("S");
  EXPECT_FALSE(run(2));
  EXPECT_EQ(voice(2), brass);
  EXPECT_TRUE(test_highlighted());
  // An empty folder shows that S wrote no file.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace nw::test
