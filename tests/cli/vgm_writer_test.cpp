#include "cli/vgm_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

// A log too long to hold is written to the file a block at a time: the file is byte for byte the
// one built whole, loop offset and sizes included, however the blocks fall.
TEST(VgmWriter, AFileWrittenInBlocksIsTheFileBuiltWhole) {
  VgmSong song;
  song.title = "LONG";
  song.dual_chip = true;
  uint64_t t = 0;
  for (uint32_t i = 0; i < 60000; ++i) {
    t += (i * 7919u) % 1000 == 0 ? 70000 : (i * 7919u) % 900;  // short, shortcut and long waits
    song.writes.push_back(VgmWrite{t, static_cast<uint8_t>(i % 3 == 0), static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
  }
  song.loop_sample = song.writes[41234].sample - 3;  // inside a wait, well past the first block
  song.total_samples = t + 500;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("notewright-vgm-blocks-" + std::to_string(::getpid()) + ".vgm");
  const std::string error = write_vgm_file(file.string(), song, [&](const AddVgmWrite& add) {
    for (const VgmWrite& w : song.writes) add(w);
  });
  ASSERT_EQ(error, "");
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(file);
  const std::vector<uint8_t> whole = build_vgm(song);
  ASSERT_GT(whole.size(), 200000u);
  EXPECT_TRUE(written == whole);
  EXPECT_EQ(read_vgm(written).loop_sample, static_cast<int64_t>(*song.loop_sample));
  EXPECT_NE(write_vgm_file((file / "no-folder.vgm").string(), song, [](const AddVgmWrite&) {}), "");
}

}  // namespace
}  // namespace nw::test
