/*
 * Drives the FM voice editor panel through the fixture: clicks and keys are queued, then run(k)
 * opens instrument k's editor and plays them, and its result tells whether EXIT left the editor. A
 * record holds a type byte (2 is on), six modulator bytes at 1..6 and six carrier bytes at 7..12,
 * with connection and feedback in byte 5 for both operators. The tests check which controls act
 * for each type, the exact bits each grid step moves, clamping, how values are shown, ignored
 * input, the picture restored on exit and the edges of the hit areas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/fm_voice_editor_test_support.h"
#include "platform/keyboard.h"

namespace nw::test {
namespace {

using Voice = std::array<uint8_t, 13>;

// Switching on from type 0 writes this voice. Read by the bit layout of the step cases, 0x10 is
// TOTAL LEV 16 in the low six bits, 0xF0 is ATTACK RT 15 over DECAY 0, 0x77 is SUSTAIN and RELEASE
// 7, and each operator has MULTIPLE 1.
constexpr Voice default_on = {2, 0x01, 0x10, 0xF0, 0x77, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};

// Every field's caption row as the user reads the panel after switching an instrument on.
struct ShownDefault {
  int field;
  const char* text;
};
// AMOD/VIBR is shown as bit 7, a slash, then bit 6 of the operator's first byte, so default_on's
// 0x01 reads 0/0.
constexpr ShownDefault default_texts[] = {
    {field_operator, "000"},     {field_multiple, "001"},      {field_key_scale_rate, "000"},
    {field_envelope_type, "000"}, {field_amod_vibrato, "0/0"},  {field_total_level, "016"},
    {field_key_scale_level, "000"}, {field_decay_rate, "000"},  {field_attack_rate, "015"},
    {field_release_rate, "007"}, {field_sustain_level, "007"},  {field_connection, "000"},
    {field_feedback, "000"},     {field_wave_select, "000"},
};

TEST_F(FmEditorTest, AnInstrumentThatIsOffOpensBlankAndOnlyOnOffAndExitAct) {
  Voice junk = {0, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
  set_record(4, junk);
  // Byte 20 lies outside the 13-byte voice, and the whole 64-byte record is compared, so a write
  // anywhere in it would show.
  record(4, 20) = 0x99;
  const auto before = record_bytes(4);
  // Every grid button, TEST and a note key are queued before the one run, so all of them meet an
  // instrument that is off.
  for (int b = 0; b < fm_panel::button_count; ++b) click_grid(b);
  click(fm_test_point());
  machine.press("Q");  // would play if the test had started
  EXPECT_FALSE(run(4));

  EXPECT_EQ(record_bytes(4), before);
  // Neither TEST nor the Q key reaches the chip while the instrument is off.
  EXPECT_TRUE(opl_writes().empty());
  // The panel is the picture's own: no highlight, no value drawn.
  EXPECT_TRUE(panel_rect_is(0, 119, 320, 81, 0));

  click(fm_on_off_point());
  EXPECT_FALSE(run(4));
  const auto after = record_bytes(4);
  // ON replaces the first 13 bytes, junk included, with default_on, while bytes 13..63, byte 20's
  // 0x99 among them, stay as they were.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(after[i], default_on[i]) << "byte " << i;
  for (int i = 13; i < 64; ++i) EXPECT_EQ(after[i], before[i]) << "byte " << i;
  EXPECT_TRUE(on_off_highlighted());
  for (const ShownDefault& d : default_texts) EXPECT_EQ(shown(d.field), d.text) << "field " << d.field;
}

TEST_F(FmEditorTest, OffKeepsTheBytesAndOnAgainGivesTheDefaultVoice) {
  // MULTIPLE reads 0x21's low nibble, giving 1, and TOTAL LEV reads 0x3F's low six bits, giving
  // 63. Byte 5 = 0x0B gives CONNECTION bit 0 = 1 and FEEDBACK bits 1..3 = 5.
  const Voice edited = {2, 0x21, 0x3F, 0xA4, 0x35, 0x0B, 0x02, 0x61, 0x05, 0xC2, 0x56, 0x0B, 0x01};
  set_record(9, edited);
  EXPECT_FALSE(run(9));
  EXPECT_TRUE(on_off_highlighted());
  EXPECT_EQ(shown(field_multiple), "001");
  EXPECT_EQ(shown(field_total_level), "063");
  EXPECT_EQ(shown(field_feedback), "005");
  EXPECT_EQ(shown(field_connection), "001");

  click(fm_on_off_point());
  EXPECT_FALSE(run(9));
  // OFF writes 0 to byte 0 alone.
  EXPECT_EQ(record(9, 0), 0);
  for (int i = 1; i < 13; ++i) EXPECT_EQ(record(9, i), edited[i]) << "byte " << i;
  // The highlight goes; the values stay on the screen, and the grid no longer acts.
  EXPECT_TRUE(panel_rect_is(39, 121, 83, 9, 0));
  EXPECT_EQ(shown(field_total_level), "063");
  click_grid(fm_down(field_total_level));
  click(fm_test_point());
  click(fm_on_off_point());
  EXPECT_FALSE(run(9));
  // Re-entered with type 0: only the last click (on) acted.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(record(9, i), default_on[i]) << "byte " << i;
  EXPECT_TRUE(opl_writes().empty());
  for (const ShownDefault& d : default_texts) EXPECT_EQ(shown(d.field), d.text) << "field " << d.field;
}

TEST_F(FmEditorTest, ATypeByteFromAFileMakesEveryControlButExitInert) {
  // Type 1 is neither off (0) nor on (2): the record stays exactly as loaded, and even ON/OFF does
  // not act.
  const Voice foreign = {1, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
  set_record(2, foreign);
  const auto before = record_bytes(2);
  click(fm_on_off_point());
  for (int b = 0; b < fm_panel::button_count; ++b) click_grid(b);
  click(fm_test_point());
  machine.press("Q");
  EXPECT_FALSE(run(2));
  EXPECT_EQ(record_bytes(2), before);
  EXPECT_TRUE(panel_rect_is(0, 119, 320, 81, 0));
  EXPECT_TRUE(opl_writes().empty());

  click(fm_exit_point());
  // EXIT is the one control that still works here, and run reports that the editor was left.
  EXPECT_TRUE(run(2));
}

// One click on a grid button: the record bytes before and after, and what the field then shows.
struct StepCase {
  // A grid button built with fm_up or fm_down for one field.
  int button;
  // 0 for the modulator, 1 for the carrier, which one up click on OPERATOR selects before the
  // step.
  int selected_operator;
  Voice before;
  Voice after;
  // What the stepped field shows afterwards: three digits, or bit 7/bit 6 for AMOD/VIBR.
  const char* text;
};

// A start voice with most fields away from both limits, so a step in either direction changes
// bits. Byte 1 = 0xA5 is MULTIPLE 5, KEY SCALE RATE 0 (bit 4), ENVELOPE TYPE 1 (bit 5) and
// AMOD/VIBR 1/0 (bits 7 and 6).
constexpr Voice mid = {2, 0xA5, 0x85, 0x38, 0xC4, 0x0A, 0x01, 0x43, 0x7E, 0x52, 0x29, 0x0A, 0x02};

// Returns a copy of v with one byte replaced, so each expected record reads as mid plus one
// change.
Voice with(Voice v, int index, uint8_t value) {
  v[index] = value;
  return v;
}

// Each expected byte follows the field's bits. TOTAL LEV is bits 0..5 and KEY SCALE LEVEL bits
// 6..7, so 0x85 goes to 0x86 or 0xC5. DECAY/ATTACK and RELEASE/SUSTAIN are low and high nibbles.
// FEEDBACK is bits 1..3 beside CONNECTION's bit 0, so 0x0A holds 5 and up gives 0x0C. WAVE SEL is
// bits 0..1. A field already at its limit gets a different start byte. WAVE SEL down from 0xFE
// gives 0x01, because the step writes the two bits alone and clears the rest.
const StepCase step_cases[] = {
    // Modulator: each field moves its own bits only.
    {fm_up(field_multiple), 0, mid, with(mid, 1, 0xA6), "006"},
    {fm_down(field_multiple), 0, mid, with(mid, 1, 0xA4), "004"},
    {fm_up(field_key_scale_rate), 0, mid, with(mid, 1, 0xB5), "001"},
    {fm_down(field_key_scale_rate), 0, with(mid, 1, 0xFF), with(mid, 1, 0xEF), "000"},
    {fm_up(field_envelope_type), 0, mid, mid, "001"},
    {fm_down(field_envelope_type), 0, mid, with(mid, 1, 0x85), "000"},
    {fm_up(field_amod_vibrato), 0, mid, with(mid, 1, 0xE5), "1/1"},
    {fm_down(field_amod_vibrato), 0, mid, with(mid, 1, 0x65), "0/1"},
    {fm_up(field_total_level), 0, mid, with(mid, 2, 0x86), "006"},
    {fm_down(field_total_level), 0, mid, with(mid, 2, 0x84), "004"},
    {fm_up(field_key_scale_level), 0, mid, with(mid, 2, 0xC5), "003"},
    {fm_down(field_key_scale_level), 0, mid, with(mid, 2, 0x45), "001"},
    {fm_up(field_decay_rate), 0, mid, with(mid, 3, 0x39), "009"},
    {fm_down(field_decay_rate), 0, mid, with(mid, 3, 0x37), "007"},
    {fm_up(field_attack_rate), 0, mid, with(mid, 3, 0x48), "004"},
    {fm_down(field_attack_rate), 0, mid, with(mid, 3, 0x28), "002"},
    {fm_up(field_release_rate), 0, mid, with(mid, 4, 0xC5), "005"},
    {fm_down(field_release_rate), 0, mid, with(mid, 4, 0xC3), "003"},
    {fm_up(field_sustain_level), 0, mid, with(mid, 4, 0xD4), "013"},
    {fm_down(field_sustain_level), 0, mid, with(mid, 4, 0xB4), "011"},
    {fm_up(field_connection), 0, mid, with(mid, 5, 0x0B), "001"},
    {fm_down(field_connection), 0, with(mid, 5, 0x0B), mid, "000"},
    {fm_up(field_feedback), 0, mid, with(mid, 5, 0x0C), "006"},
    {fm_down(field_feedback), 0, mid, with(mid, 5, 0x08), "004"},
    {fm_up(field_wave_select), 0, mid, with(mid, 6, 0x02), "002"},
    {fm_down(field_wave_select), 0, with(mid, 6, 0xFE), with(mid, 6, 0x01), "001"},
    // Carrier: the same fields six bytes on.
    {fm_up(field_multiple), 1, mid, with(mid, 7, 0x44), "004"},
    {fm_up(field_amod_vibrato), 1, mid, with(mid, 7, 0x83), "1/0"},
    {fm_down(field_total_level), 1, mid, with(mid, 8, 0x7D), "061"},
    {fm_down(field_key_scale_level), 1, mid, with(mid, 8, 0x3E), "000"},
    {fm_up(field_decay_rate), 1, mid, with(mid, 9, 0x53), "003"},
    {fm_up(field_attack_rate), 1, mid, with(mid, 9, 0x62), "006"},
    {fm_down(field_release_rate), 1, mid, with(mid, 10, 0x28), "008"},
    {fm_up(field_sustain_level), 1, mid, with(mid, 10, 0x39), "003"},
    {fm_up(field_wave_select), 1, mid, with(mid, 12, 0x03), "003"},
    // Connection and feedback live in byte 5 whichever operator is selected; byte 11 is left alone.
    {fm_up(field_connection), 1, mid, with(mid, 5, 0x0B), "001"},
    {fm_down(field_feedback), 1, mid, with(mid, 5, 0x08), "004"},
};

TEST_F(FmEditorTest, EachGridButtonStepsItsFieldAndKeepsTheOtherBits) {
  for (const StepCase& c : step_cases) {
    // The record is set afresh for each case, so no step carries over into the next.
    set_record(7, c.before);
    if (c.selected_operator == 1) click_grid(fm_up(field_operator));
    click_grid(c.button);
    EXPECT_FALSE(run(7));
    const auto bytes = record_bytes(7);
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(bytes[i], c.after[i]) << "button " << c.button << " operator " << c.selected_operator << " byte " << i;
    // The test takes button / 2 as the field the button steps, so each field's up and down buttons
    // sit side by side in the numbering.
    EXPECT_EQ(shown(c.button / 2), c.text) << "button " << c.button << " operator " << c.selected_operator;
    EXPECT_EQ(shown(field_operator), c.selected_operator == 1 ? "001" : "000");
  }
}

TEST_F(FmEditorTest, MaximaAndZerosClamp) {
  // Every field at its top (the connection byte without stray bits, so nothing else changes).
  const Voice top = {2, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0x03};
  const Voice zero = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // For each operator, up on every field at the top, and then down on every field at zero, must
  // leave every byte as it was.
  for (int op = 0; op < 2; ++op) {
    set_record(5, top);
    // The operator itself clamps too: down at 0, or a second up at 1.
    click_grid(op == 0 ? fm_down(field_operator) : fm_up(field_operator), op + 1);
    // The loop starts at MULTIPLE, skipping OPERATOR, which comes before it in field order and is
    // clicked apart.
    for (int f = field_multiple; f < fm_field_count; ++f) click_grid(fm_up(f));
    EXPECT_FALSE(run(5));
    // Byte 5 = 0x0F and byte 6 = 0x03 hold no bits outside their fields, so steps that rewrite the
    // whole byte keep them. Byte 11 = 0xEE is never touched, since CONNECTION and FEEDBACK use
    // byte 5 for both operators.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(record(5, i), top[i]) << "operator " << op << " byte " << i;
    EXPECT_EQ(shown(field_operator), op == 0 ? "000" : "001");
    EXPECT_EQ(shown(field_multiple), "015");
    EXPECT_EQ(shown(field_amod_vibrato), "1/1");
    EXPECT_EQ(shown(field_total_level), "063");
    EXPECT_EQ(shown(field_key_scale_level), "003");
    EXPECT_EQ(shown(field_attack_rate), "015");
    EXPECT_EQ(shown(field_feedback), "007");
    EXPECT_EQ(shown(field_wave_select), "003");

    set_record(5, zero);
    if (op == 1) click_grid(fm_up(field_operator));
    for (int f = field_multiple; f < fm_field_count; ++f) click_grid(fm_down(f));
    // Two downs bring OPERATOR back to 0 from either start, so the display check below reads the
    // modulator.
    click_grid(fm_down(field_operator), 2);
    EXPECT_FALSE(run(5));
    for (int i = 0; i < 13; ++i) EXPECT_EQ(record(5, i), zero[i]) << "operator " << op << " byte " << i;
    for (int f = field_operator; f < fm_field_count; ++f)
      EXPECT_EQ(shown(f), f == field_amod_vibrato ? "0/0" : "000") << "field " << f;
  }
}

TEST_F(FmEditorTest, FeedbackShowsStrayHighBitsUntilTheFirstStepClearsThem) {
  // 0xF5 sets bits 4..7, which no field owns.
  set_record(3, with(default_on, 5, 0xF5));
  EXPECT_FALSE(run(3));
  EXPECT_EQ(shown(field_feedback), "122");  // 0xF5 >> 1
  EXPECT_EQ(shown(field_connection), "001");

  // The step reads FEEDBACK from bits 1..3 only (0xF5 gives 2, not the 122 shown), adds 1, and
  // writes it beside CONNECTION's bit 0.
  click_grid(fm_up(field_feedback));
  EXPECT_FALSE(run(3));
  EXPECT_EQ(record(3, 5), 0x07);  // feedback 2 + 1, connection kept, bits 4..7 gone
  EXPECT_EQ(shown(field_feedback), "003");
}

TEST_F(FmEditorTest, AmodVibratoCountsThroughItsFourStates) {
  set_record(6, default_on);
  // Each up click adds 1 to the two-bit value in bits 7 and 6, so 1, 2 and 3 read 0/1, 1/0 and
  // 1/1, and the fourth click clamps at 3.
  for (const char* expected : {"0/1", "1/0", "1/1", "1/1"}) {
    click_grid(fm_up(field_amod_vibrato));
    EXPECT_FALSE(run(6));
    EXPECT_EQ(shown(field_amod_vibrato), expected);
  }
  // 0x01 with bits 7 and 6 set, leaving MULTIPLE 1 untouched.
  EXPECT_EQ(record(6, 1), 0xC1);
  for (const char* expected : {"1/0", "0/1", "0/0", "0/0"}) {
    click_grid(fm_down(field_amod_vibrato));
    EXPECT_FALSE(run(6));
    EXPECT_EQ(shown(field_amod_vibrato), expected);
  }
  // Four downs count back through 2, 1 and 0, then clamp at 0.
  EXPECT_EQ(record(6, 1), 0x01);
}

TEST_F(FmEditorTest, KeysAndRightClicksDoNothingAndOnlyExitLeaves) {
  set_record(8, default_on);
  // Escape, right clicks on EXIT and ON/OFF, letters, F2, Del and Enter are all queued, and the
  // editor must act on none of them.
  machine.press(std::string(1, key::escape));
  machine.right_click(fm_exit_point().first, fm_exit_point().second);
  machine.right_click(fm_on_off_point().first, fm_on_off_point().second);
  machine.type("QAEXz");
  machine.press_extended(key::f2);
  machine.press_extended(key::del);
  machine.press(std::string(1, key::enter));
  EXPECT_FALSE(run(8));
  for (int i = 0; i < 13; ++i) EXPECT_EQ(record(8, i), default_on[i]) << "byte " << i;
  EXPECT_TRUE(on_off_highlighted());
  // The unchanged octave and the empty chip log show that the letters neither set an octave nor
  // play a note.
  EXPECT_EQ(program.session.current_octave, 0);
  EXPECT_TRUE(opl_writes().empty());

  // Insert is the keyboard's left click, at the pointer: here on EXIT.
  machine.move(fm_exit_point().first, fm_exit_point().second);
  machine.press_extended(key::insert);
  EXPECT_TRUE(run(8));
}

TEST_F(FmEditorTest, ExitPutsTheMainPictureBackOverThePanelRows) {
  // Whatever was on the upper screen (the panel values) is left alone.
  for (int y = 0; y < 119; ++y)
    for (int x = 0; x < 320; ++x) program.screen()[320 * y + x] = static_cast<uint8_t>(x ^ y);
  // The upper 119 rows are filled with x ^ y first, so any redraw of them on exit would show.
  set_record(1, default_on);
  click_grid(fm_up(field_total_level));
  click(fm_exit_point());
  EXPECT_TRUE(run(1));
  // The TOTAL LEV step from 16 to 17 (0x10 to 0x11) is kept after EXIT.
  EXPECT_EQ(record(1, 2), 0x11);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Rows 0..118 keep the pattern, while rows 119..199, the panel's rows, are the main screen
      // picture again.
      const uint8_t expected = y < 119 ? static_cast<uint8_t>(x ^ y) : main_pixel(x, y);
      ASSERT_EQ(machine.pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(FmEditorTest, HitAreasAreStrictlyInsideTheButtons) {
  set_record(2, default_on);
  // Just outside the first up arrow on every side, and in the gaps between buttons.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{56, 135}, {67, 135}, {61, 131}, {61, 139}, {68, 135},
                                                      {135, 135}, {158, 135}, {2, 125}, {20, 125}, {11, 121},
                                                      {11, 129}, {39, 125}, {121, 125}, {140, 125}, {158, 125}})
    machine.click(x, y);
  // None of the clicks acted: the voice, the chip log, the ON/OFF highlight and the TEST button
  // are all as before.
  EXPECT_FALSE(run(2));
  for (int i = 0; i < 13; ++i) EXPECT_EQ(record(2, i), default_on[i]) << "byte " << i;
  EXPECT_TRUE(opl_writes().empty());
  EXPECT_TRUE(on_off_highlighted());
  EXPECT_TRUE(test_plain());

  // The corners just inside act: up and down arrows of the last rows of both grids.
  machine.click(57, 192);   // left up, row 6: SCAL LEV up
  machine.click(157, 186);  // right down, row 6 corner: WAVE SEL down (stays 0)
  machine.click(148, 181);  // right down, row 5 corner: FEEDBACK down (stays 0)
  machine.click(145, 177);  // right up, row 5 corner: FEEDBACK up
  machine.click(3, 122);    // EXIT's corner
  EXPECT_TRUE(run(2));
  // KEY SCALE LEVEL up sets bit 6, so 0x10 becomes 0x50.
  EXPECT_EQ(record(2, 2), 0x50);
  // FEEDBACK down at 0 clamps, then up gives 1 in bits 1..3, which is 0x02; WAVE SEL down left
  // byte 6 at 0.
  EXPECT_EQ(record(2, 5), 0x02);
}

}  // namespace
}  // namespace nw::test
