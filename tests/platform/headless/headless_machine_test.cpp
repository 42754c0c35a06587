#include "platform/headless/headless_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/png_file.h"

namespace nw {
namespace {

// Polls the keyboard as an idle program does until a key comes.
std::string next_key(HeadlessMachine& m) {
  for (;;) {
    std::string k = m.read_key();
    if (!k.empty()) return k;
  }
}

TEST(HeadlessMachine, AnIdleProgramJumpsToTheNextStep) {
  HeadlessMachine m;
  m.press("A", 10);
  m.press("B", 5);
  EXPECT_EQ(next_key(m), "A");
  EXPECT_EQ(m.frame_count(), 10u);
  EXPECT_EQ(next_key(m), "B");
  EXPECT_EQ(m.frame_count(), 15u);
}

TEST(HeadlessMachine, StepsWaitForTheirFrameWhileTheProgramIsBusy) {
  HeadlessMachine m;
  m.press("A", 3);
  int empty_polls = 0;
  std::string k;
  while (k.empty()) {
    m.wait_retrace();  // a program that works between polls never idles
    k = m.read_key();
    if (k.empty()) ++empty_polls;
  }
  EXPECT_EQ(k, "A");
  EXPECT_EQ(m.frame_count(), 3u);
  EXPECT_EQ(empty_polls, 2);
}

TEST(HeadlessMachine, TheProgramEndsWhenTheScriptHasRunOutAndItIdles) {
  HeadlessMachine m;
  m.type("x");
  EXPECT_EQ(next_key(m), "x");
  EXPECT_THROW(next_key(m), ProgramEnd);
}

TEST(HeadlessMachine, AMouseStepAKeyboardProgramIgnoresLetsTheScriptGoOn) {
  HeadlessMachine m;
  m.click(10, 10);
  m.type("k");
  EXPECT_EQ(next_key(m), "k");
  int x = 0, y = 0;
  m.read_position(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
}

TEST(HeadlessMachine, PressesCountPerButtonUntilRead) {
  HeadlessMachine m;
  m.click(1, 1);
  m.right_click(2, 2);
  m.click_both(3, 3);
  while (!m.script_done()) m.read_key();  // idle polls release every step
  EXPECT_EQ(m.read_press_count(0), 2);
  EXPECT_EQ(m.read_press_count(1), 2);
  EXPECT_EQ(m.read_press_count(0), 0);
}

TEST(HeadlessMachine, RangesClampThePosition) {
  HeadlessMachine m;
  m.set_position(300, 150);
  m.set_horizontal_range(10, 100);
  m.set_vertical_range(20, 90);
  int x = 0, y = 0;
  m.read_position(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 90);
  m.set_position(0, 0);
  m.read_position(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST(HeadlessMachine, TheRetraceEndsAtEachFrameBoundary) {
  HeadlessMachine m;
  // Between retraces, wait_retrace returns at the end of the next one.
  m.wait_retrace();
  EXPECT_EQ(m.frame_count(), 1u);
  // The status bit is clear for most of a frame and set for its last part; it clears at the
  // boundary.
  int clear_reads = 0;
  while (!m.retrace_in_progress()) ++clear_reads;
  EXPECT_EQ(m.frame_count(), 1u);
  EXPECT_GT(clear_reads, 0);
  while (m.retrace_in_progress()) {
  }
  EXPECT_EQ(m.frame_count(), 2u);
  // Called during a retrace, wait_retrace returns at the end of that retrace.
  while (!m.retrace_in_progress()) {
  }
  const uint64_t frame = m.frame_count();
  m.wait_retrace();
  EXPECT_EQ(m.frame_count(), frame + 1);
}

TEST(HeadlessMachine, TheScreenSavesAsAPngWithThePalette) {
  HeadlessMachine m;
  m.set_palette_entry(7, 63, 0, 32);
  m.frame_buffer()[320 * 199 + 319] = 7;
  const auto file = std::filesystem::temp_directory_path() / ("nw-headless-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(m.save_png(file));
  const auto read = read_png_rgb(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rgb[63999 * 3], 255);
  EXPECT_EQ(read->rgb[63999 * 3 + 1], 0);
  EXPECT_EQ(read->rgb[63999 * 3 + 2], 130);
  EXPECT_EQ(read->rgb[0], 0);
}

}  // namespace
}  // namespace nw
