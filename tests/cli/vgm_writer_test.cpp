#include "cli/vgm_writer.h"

#include <gtest/gtest.h>

#include "support/vgm_reader.h"

namespace nw::test {
namespace {

TEST(VgmWriter, WritesComeBackAtTheirTimesWithTheLoopAndTitle) {
  VgmSong song;
  song.title = "MY SONG";
  song.dual_chip = true;
  // Waits of every length class: within 16, the 735 and 882 shortcuts, long ones beyond 65535.
  const uint64_t times[] = {0, 0, 5, 16, 751, 1633, 2000, 70000, 200000};
  for (size_t i = 0; i < std::size(times); ++i)
    song.writes.push_back(VgmWrite{times[i], static_cast<uint8_t>(i % 2), static_cast<uint8_t>(0xA0 + i),
                                   static_cast<uint8_t>(i)});
  song.loop_sample = 1633;
  song.total_samples = 250000;
  const VgmContents back = read_vgm(build_vgm(song));
  ASSERT_TRUE(back.valid);
  EXPECT_EQ(back.version, 0x151u);
  EXPECT_EQ(back.ym3812_clock, 3579545u | 0x40000000u);
  ASSERT_EQ(back.writes.size(), song.writes.size());
  for (size_t i = 0; i < song.writes.size(); ++i) {
    EXPECT_EQ(back.writes[i].sample, song.writes[i].sample) << i;
    EXPECT_EQ(back.writes[i].chip, song.writes[i].chip) << i;
    EXPECT_EQ(back.writes[i].reg, song.writes[i].reg) << i;
    EXPECT_EQ(back.writes[i].value, song.writes[i].value) << i;
  }
  EXPECT_EQ(back.total_samples, 250000u);
  EXPECT_EQ(back.samples_counted, 250000u);
  EXPECT_EQ(back.loop_sample, 1633);
  EXPECT_EQ(back.loop_samples, 250000u - 1633u);
  EXPECT_EQ(back.title, "MY SONG");
}

TEST(VgmWriter, ASingleChipSongWithoutLoop) {
  VgmSong song;
  song.writes.push_back(VgmWrite{100, 0, 0xB0, 0x31});
  song.total_samples = 100;
  const VgmContents back = read_vgm(build_vgm(song));
  ASSERT_TRUE(back.valid);
  EXPECT_EQ(back.ym3812_clock, 3579545u);
  EXPECT_EQ(back.loop_sample, -1);
  EXPECT_EQ(back.samples_counted, 100u);
  ASSERT_EQ(back.writes.size(), 1u);
}

}  // namespace
}  // namespace nw::test
