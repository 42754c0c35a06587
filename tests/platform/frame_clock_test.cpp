/*
 * Tests how FrameClock turns time since its start into frame numbers. A frame lasts exactly
 * 1796/125875 s, about 70.09 frames a second, and frame_at floors the elapsed time by that period.
 * boundary(k) is where frame k begins, and next_boundary and next_retrace_start look forward from
 * any time. The retrace is the last sixteenth of each frame.
 */
#include "platform/frame_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace nw {
namespace {

using namespace std::chrono_literals;

TEST(FrameClock, SeventyFramesASecondAsTheVgaRefreshes) {
  const FrameClock::time_point start{};
  const FrameClock clock(start);
  EXPECT_EQ(clock.frame_at(start), 0u);
  EXPECT_EQ(clock.frame_at(start + 1s), 70u);  // 70.09 frames
  EXPECT_EQ(clock.frame_at(start + 1796s), 125875u);
  // One nanosecond before 1796 s must still be frame 125874, so frame_at floors exactly and never
  // rounds up to the boundary.
  EXPECT_EQ(clock.frame_at(start + 1796s - 1ns), 125874u);
  // Thirty days of 86400 s, floored with the same ratio: the count must not drift or overflow over
  // long runs.
  EXPECT_EQ(clock.frame_at(start + 24h * 30), 125875ull * 30 * 24 * 3600 / 1796);  // a month later
}

TEST(FrameClock, BoundariesAndRetraces) {
  const FrameClock::time_point start{};
  const FrameClock clock(start);
  for (uint64_t k : {1ull, 2ull, 70ull, 125874ull, 125875ull, 1000001ull}) {
    const auto b = clock.boundary(k);
    EXPECT_EQ(clock.frame_at(b), k);
    EXPECT_EQ(clock.frame_at(b - 1ns), k - 1);
    EXPECT_EQ(clock.next_boundary(b - 1ns), b);
    EXPECT_EQ(clock.next_boundary(b), clock.boundary(k + 1));
    // The retrace is the last sixteenth of the frame before the boundary.
    EXPECT_TRUE(clock.in_retrace(b - 1ns));
    EXPECT_FALSE(clock.in_retrace(b));
    const auto retrace = clock.next_retrace_start(b);
    EXPECT_TRUE(clock.in_retrace(retrace));
    EXPECT_FALSE(clock.in_retrace(retrace - 1ns));
    EXPECT_LT(retrace, clock.boundary(k + 1));
    // Each retrace lasts 1/70.09/16 s, about 0.89 ms, within 10 µs.
    EXPECT_NEAR(std::chrono::duration<double>(clock.boundary(k + 1) - retrace).count(), 1.0 / 70.09 / 16, 1e-5);
  }
  // 359200/25175000 s is the same period as 1796/125875 s, since both cross-multiply to
  // 45214300000.
  EXPECT_NEAR(std::chrono::duration<double>(clock.boundary(1) - start).count(), 359200.0 / 25175000.0, 1e-9);
}

}  // namespace
}  // namespace nw
