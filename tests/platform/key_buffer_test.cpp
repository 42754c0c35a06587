/*
 * Checks that KeyBuffer keeps the first fifteen keys pushed, in order, and drops the rest while
 * full. It must accept a key again once it has been read empty.
 */
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace nw {
namespace {

TEST(KeyBuffer, HoldsFifteenKeysInOrderAndLosesWhatComesBeyond) {
  KeyBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  for (int i = 0; i < 20; ++i) buffer.push(std::string(1, static_cast<char>('a' + i)));
  std::string taken;
  while (!buffer.empty()) taken += buffer.take();
  EXPECT_EQ(taken, "abcdefghijklmno");
  buffer.push("x");  // room again once read
  EXPECT_EQ(buffer.take(), "x");
}

}  // namespace
}  // namespace nw
