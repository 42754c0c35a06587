/*
 * Tests run_startup and run_tracker on a headless machine: finding the picture file beside the
 * executable, reading the voice bank from a named WAD, loading the palette and draining the meter
 * bars, showing the main picture over cleared song stores, and refusing a missing or damaged
 * picture file without writing to it. Each test binds a Program to its own HeadlessMachine.
 * Success or failure comes back as StartupResult's ok and problem. The expected palette is given
 * in 0..255 per component and is compared after a shift right by two, for example 255 -> 63 and
 * 179 -> 44.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editors/voice_bank.h"
#include "files/picture_block.h"
#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "shell/tracker.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// The main picture's palette as the program's artwork defines it, 0..255 per component.
Rgb table_entry(int i) {
  // Entries 0..15 come straight from this table.
  static const Rgb base[16] = {{0, 0, 0},       {43, 0, 103},    {71, 0, 179},    {103, 0, 255},
                               {103, 0, 0},     {179, 0, 0},     {255, 0, 0},     {0, 103, 0},
                               {0, 179, 0},     {0, 255, 0},     {103, 103, 103}, {179, 179, 179},
                               {255, 255, 255}, {91, 91, 0},     {175, 175, 0},   {255, 255, 0}};
  static const Rgb bar_top[5] = {{255, 100, 0}, {236, 75, 0}, {217, 50, 0}, {198, 25, 0}, {180, 0, 0}};
  static const Rgb ramps[15] = {{0, 100, 100}, {0, 177, 177}, {0, 255, 255}, {100, 0, 100}, {177, 0, 177},
                                {255, 0, 255}, {0, 100, 75},  {0, 177, 122}, {0, 255, 170}, {100, 50, 0},
                                {177, 88, 0},  {255, 127, 0}, {100, 30, 100}, {177, 65, 177}, {255, 100, 255}};
  if (i < 16) return base[i];
  // Entries 16..239 form 14 bars of 16 colours each; steps 0..10 ramp red and green, steps 11..15
  // take bar_top. For example i=21 gives k=5, so {170,45,0}, and i=27 gives k=11, so bar_top[0].
  if (i < 240) {
    const int k = (i - 16) % 16;
    return k <= 10 ? Rgb{100 + 14 * k, 9 * k, 0} : bar_top[k - 11];
  }
  // Entries 240..254 come from ramps and entry 255 is the fixed light grey.
  if (i < 255) return ramps[i - 240];
  return {252, 252, 252};
}

std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture file as the build places it, in the binary directory.
fs::path built_picture_file() { return fs::path(NW_BINARY_DIR) / "notewright.pic"; }

class Startup : public ::testing::Test {
 protected:
  HeadlessMachine m;
  // p binds to m's machine, so m must be declared, and therefore built, before it.
  Program p{m.machine()};
};

TEST_F(Startup, FindsThePicturesBesideTheExecutable) {
  const auto candidates = picture_file_candidates();
  ASSERT_FALSE(candidates.empty());
  // The first candidate is the file beside the executable.
  EXPECT_EQ(fs::weakly_canonical(candidates.front()), fs::weakly_canonical(built_picture_file()));
  const StartupResult r = run_startup(p);
  ASSERT_TRUE(r.ok) << r.problem;
  EXPECT_EQ(fs::weakly_canonical(p.picture_file), fs::weakly_canonical(built_picture_file()));
}

TEST_F(Startup, FindsThePicturesWhateverTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  const StartupResult r = run_startup(p);
  // Put back before the check, so a failed start does not leave the process in the temporary
  // directory.
  fs::current_path(before);
  EXPECT_TRUE(r.ok) << r.problem;
}

// The bank is read from the WAD the program names (the web page names the one it carries); the
// tracker starts without one all the same, and the bank commands say it is missing.
TEST_F(Startup, ReadsTheVoiceBankFromTheWadItIsGiven) {
  EXPECT_EQ(p.voice_bank_wad, std::string(freedoom_wad_path));
  ASSERT_TRUE(run_startup(p).ok);
  EXPECT_EQ(p.voice_bank.size(), static_cast<size_t>(op2_voice_count)) << p.voice_bank_status;

  HeadlessMachine other;
  // A second machine and program, so the first test's program is left untouched; startup still
  // succeeds without a bank.
  Program without{other.machine()};
  without.voice_bank_wad = (fs::temp_directory_path() / "nw-no-such-bank.wad").string();
  ASSERT_TRUE(run_startup(without).ok);
  EXPECT_TRUE(without.voice_bank.empty());
  EXPECT_EQ(without.voice_bank_status, voice_bank_missing);
}

TEST_F(Startup, LoadsThePaletteAndDrainsTheMeterBars) {
  ASSERT_TRUE(run_startup(p).ok);
  auto expect_entry = [&](int i, Rgb want) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.palette.red[i], want.r >> 2);
    EXPECT_EQ(p.palette.green[i], want.g >> 2);
    EXPECT_EQ(p.palette.blue[i], want.b >> 2);
    // The display holds what the copy holds.
    EXPECT_EQ(m.dac()[3 * i], p.palette.red[i]);
    EXPECT_EQ(m.dac()[3 * i + 1], p.palette.green[i]);
    EXPECT_EQ(m.dac()[3 * i + 2], p.palette.blue[i]);
  };
  for (int i = 0; i < 16; ++i) expect_entry(i, table_entry(i));
  for (int i = 240; i < 256; ++i) expect_entry(i, table_entry(i));
  // Every bar has drained into the background colour.
  for (int i = 16; i < 240; ++i) expect_entry(i, table_entry(2));
  // The gradient the play screens light the bars with is the one read, before the drain.
  for (int k = 0; k < 16; ++k) {
    // flash_gradient keeps the first bar's 16 colours, three bytes each, as they were read.
    const Rgb want = table_entry(16 + k);
    EXPECT_EQ(p.flash_gradient[3 * k], want.r >> 2) << k;
    EXPECT_EQ(p.flash_gradient[3 * k + 1], want.g >> 2) << k;
    EXPECT_EQ(p.flash_gradient[3 * k + 2], want.b >> 2) << k;
  }
  EXPECT_EQ(m.retrace_waits(), 32u) << "sixteen drain steps, two retraces each";
}

TEST_F(Startup, ShowsTheMainPictureWithEmptyStoresAndDefaults) {
  // Filled with 0x55 so the zero check below proves startup cleared both stores.
  p.song.pattern_store.fill(0x55);
  p.song.song_header.fill(0x55);
  ASSERT_TRUE(run_startup(p).ok);

  // The screen is the first picture of the file, the sprite sheet the second.
  const std::vector<uint8_t> file = file_bytes(built_picture_file());
  // read_kpict_block moves offset to the end of the block it read, so the second pass reads the
  // sprite sheet.
  size_t offset = 0;
  const Buffer* targets[2] = {&p.main_screen_picture(), &p.sprite_sheet_picture()};
  for (const Buffer* target : targets) {
    const auto block = read_kpict_block(file, offset);
    ASSERT_TRUE(block);
    auto staging = std::make_unique<Buffer>();
    // The packed bytes are staged in a Buffer because unpack_picture reads from one; the packed
    // length is passed separately.
    std::copy(block->packed.begin(), block->packed.end(), staging->bytes.begin());
    auto expected = std::make_unique<Buffer>();
    ASSERT_TRUE(unpack_picture(*staging, static_cast<uint32_t>(block->packed.size()), *expected));
    EXPECT_TRUE(std::equal(expected->bytes.begin(), expected->bytes.begin() + picture_bytes, target->bytes.begin()));
  }
  // What is on display is the main screen picture.
  EXPECT_TRUE(std::equal(m.frame(), m.frame() + picture_bytes, p.main_screen_picture().bytes.begin()));

  for (const Buffer* store : {&p.song.pattern_store, &p.song.song_header})
    EXPECT_TRUE(std::all_of(store->bytes.begin(), store->bytes.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(p.song.song_length, 1);
  EXPECT_EQ(p.session.voices, 1);
  EXPECT_EQ(p.song.pattern_count, 1);
  EXPECT_EQ(p.song.timer_divisor, 0x428F);
  EXPECT_EQ(p.song.active_device, 0);
  EXPECT_EQ(p.pointer.has_mouse, 1);
  EXPECT_EQ(p.pointer.pointer_max_x, 319);
  EXPECT_EQ(p.pointer.pointer_max_y, 199);
}

// A folder of its own for files that are missing or damaged on purpose.
class BadPictureFile : public Startup {
 protected:
  void SetUp() override {
    // The seed and the test name give each test its own folder; any copy left over from an earlier
    // run is removed first.
    dir = fs::temp_directory_path() / ("nw-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(BadPictureFile, AMissingFileIsReportedAndNotCreated) {
  p.picture_file = dir / "notewright.pic";
  const StartupResult r = run_startup(p);
  EXPECT_FALSE(r.ok);
  // The problem text names the file that was asked for.
  EXPECT_NE(r.problem.find(p.picture_file.string()), std::string::npos) << r.problem;
  EXPECT_FALSE(fs::exists(p.picture_file));

  // The tracker names itself once before the reason, and ends with status 1.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_tracker(p), 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // rfind with position 0 tests for the prefix, and the find from position 1 checks that
  // "notewright:" appears only once.
  EXPECT_EQ(said.rfind("notewright: cannot open its screen pictures ", 0), 0u) << said;
  EXPECT_EQ(said.find("notewright:", 1), std::string::npos) << said;
}

TEST_F(BadPictureFile, ADamagedFileIsReportedAndLeftAsItWas) {
  const std::vector<uint8_t> good = file_bytes(built_picture_file());
  // The size check keeps every slice taken below inside the file.
  ASSERT_GT(good.size(), 2000u);
  size_t first_end = 0;
  ASSERT_TRUE(read_kpict_block(good, first_end));

  struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"empty", {}});
  damages.push_back({"cut in the first block", {good.begin(), good.begin() + 1000}});
  damages.push_back({"only the first block", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(first_end)}});
  damages.push_back({"cut before the last tag", {good.begin(), good.end() - 5}});
  auto not_kpict = good;
  // first_end is where the second block's header starts, so this breaks the start of that header.
  not_kpict[first_end] = 'X';
  damages.push_back({"second header not a picture block", not_kpict});
  auto bad_length = good;
  // The length field is eight hex digits from byte 24, and 'Z' is not one of them.
  bad_length[24] = 'Z';
  damages.push_back({"length field not hex", bad_length});
  auto long_length = good;
  // Hex 00010001 is 65537, one past 64 KB.
  for (int i = 0; i < 8; ++i) long_length[24 + i] = "00010001"[i];
  damages.push_back({"length beyond 64 KB", long_length});
  auto broken_packets = good;
  broken_packets[kpict_header_bytes + kpict_palette_bytes] = 0x00;  // the first packet writes 1 byte, not a run
  damages.push_back({"packets that do not end at the tag", broken_packets});

  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    const fs::path path = dir / "notewright.pic";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(d.bytes.data()), static_cast<std::streamsize>(d.bytes.size()));
    }
    // A fresh machine and program for each damage, so no state carries over from one case to the
    // next.
    HeadlessMachine machine;
    Program program(machine.machine());
    program.picture_file = path;
    const StartupResult r = run_startup(program);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find(path.string()), std::string::npos) << r.problem;
    EXPECT_EQ(file_bytes(path), d.bytes) << "the file is only read";
  }
}

}  // namespace
}  // namespace nw
