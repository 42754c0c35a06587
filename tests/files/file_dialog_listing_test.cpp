#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/file_dialog_listing.h"
#include "files/file_dialog_fixture.h"
#include "platform/host/host_files.h"
#include "platform/host/short_names.h"

namespace nw {
namespace {

// The rows a listing shows, record after record.
std::vector<std::string> rows(const Buffer& buffer, int from, int count) {
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i)
    out.push_back(record_row_text(buffer, static_cast<uint16_t>(listing::record_size * i)));
  return out;
}

TEST(ShortNames, LongHostNamesGetNumberedAliases) {
  const std::vector<std::string> host = {
      "song.mod",              // fits: upper-cased only
      "notewright song.nwt",   // too long: six characters, ~1, the extension
      "notewright tune.nwt",   // the same start: the next number
      "notewr~1.trk",          // fits and is kept, though it looks like an alias
      "a.b.c",                 // two dots: the last extension counts
      "readme",                // no extension
      "track+1.trk",           // a character DOS refused
      "Song.Mod",              // the same 8.3 name as song.mod: the first in name order keeps it
      "..",
      "x.html",                // a four-letter extension
  };
  const std::vector<std::string> expected = {"SONG~1.MOD", "NOTEWR~1.NWT", "NOTEWR~2.NWT", "NOTEWR~1.TRK", "AB~1.C",
                                             "README",   "TRACK_~1.TRK", "SONG.MOD",   "..",           "X~1.HTM"};
  EXPECT_EQ(short_names(host), expected);
}

TEST(ShortNames, TenOrMoreAliasesGiveUpACharacter) {
  std::vector<std::string> host;
  for (int i = 0; i < 11; ++i) host.push_back("longsongname" + std::to_string(100 + i) + ".mod");
  const std::vector<std::string> shorts = short_names(host);
  EXPECT_EQ(shorts[0], "LONGSO~1.MOD");
  EXPECT_EQ(shorts[8], "LONGSO~9.MOD");
  EXPECT_EQ(shorts[9], "LONGS~10.MOD");
  EXPECT_EQ(shorts[10], "LONGS~11.MOD");
}

TEST(ShortNames, AnAliasOpensTheRealFile) {
  test::TempFolder folder;
  folder.file("my first song.nwt", "NWRIT 1234");
  HostFiles files;
  const FileResult opened = files.open("MYFIRS~1.NWT");
  ASSERT_TRUE(opened.ok()) << opened.error;
  uint8_t bytes[10] = {};
  EXPECT_EQ(files.read(opened.value, bytes, 10).value, 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10), "NWRIT 1234");
  files.close(opened.value);
  EXPECT_EQ(files.length("myfirs~1.nwt").value, 10);  // any case
  EXPECT_EQ(files.open("MYFIRS~2.NWT").error, 53);
}

TEST(DialogMasks, MatchNameAndExtensionApartIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"SONG.MOD", "*.MOD", true},  {"SONG.MOD", "*.mod", true},   {"SONG.NWT", "*.MOD", false},
      {"SONG.MODX", "*.MOD", false}, {"README", "*.MOD", false},   {"README", "*.*", true},
      {"SONGS", "*.*", true},       {"SONG1.NWT", "SONG?.*", true}, {"SONG12.NWT", "SONG?.*", false},
      {"A.TRK", "*.TRK", true},     {"MOD", "*.MOD", false},
  };
  for (const Case& c : cases) EXPECT_EQ(matches_mask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST(DialogRecords, SplitAtTheFirstDotAndBuildTheClickedName) {
  struct Case {
    const char* name;
    const char* row;
    const char* clicked;
  };
  const Case cases[] = {
      {"SONG.MOD", "SONG    .MOD", "SONG.MOD"},
      {"SONGS", "SONGS   .   ", "SONGS."},
      {".", "        .   ", "."},
      {"..", "        ..  ", ".."},
      {"NOTEWR~1.NWT", "NOTEWR~1.NWT", "NOTEWR~1.NWT"},
  };
  Buffer buffer;
  for (const Case& c : cases) {
    write_record(buffer, 100, c.name);
    EXPECT_EQ(record_row_text(buffer, 100), c.row) << c.name;
    EXPECT_EQ(record_name(buffer, 100), c.clicked) << c.name;
  }
  // The last record of a full buffer runs over its end and wraps, as every offset does.
  write_record(buffer, 65530, "WRAPPED.MOD");
  EXPECT_EQ(record_row_text(buffer, 65530), "WRAPPED .MOD");
}

struct ListingTest : ::testing::Test {
  test::TempFolder folder;
  HostFiles files;
  Buffer buffer;
};

TEST_F(ListingTest, DirectoriesThenMatchingPlainFilesEachSortedByName) {
  folder.folder("zeta");
  folder.folder("Alpha");
  folder.folder(".git");  // hidden: not shown
  folder.folder("my long folder");
  folder.file("tune.mod");
  folder.file("BEAT.MOD");
  folder.file("other.nwt");
  folder.file(".hidden.mod");
  folder.file("a rather long name.mod");
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.mod").c_str(), 0644), 0);  // not a plain file

  const int directories = list_directory(files, buffer, "*.*", listing::directory_attribute, 0, listing::capacity);
  ASSERT_EQ(directories, 5);
  EXPECT_EQ(rows(buffer, 0, 5), (std::vector<std::string>{"        .   ", "        ..  ", "ALPHA   .   ",
                                                             "MYLONG~1.   ", "ZETA    .   "}));
  const int plain = list_directory(files, buffer, "*.MOD", listing::archive_attribute,
                                   static_cast<uint16_t>(listing::record_size * directories), listing::capacity);
  ASSERT_EQ(plain, 3);
  EXPECT_EQ(rows(buffer, directories, 3),
            (std::vector<std::string>{"ARATHE~1.MOD", "BEAT    .MOD", "TUNE    .MOD"}));
}

TEST_F(ListingTest, ReadOnlyFilesAreListedAndTheCountIsLimited) {
  for (int i = 0; i < 12; ++i) folder.file("T" + std::to_string(10 + i) + ".TRK");
  ::chmod((folder.path() / "T10.TRK").c_str(), 0444);
  buffer.fill(0xEE);
  EXPECT_EQ(list_directory(files, buffer, "*.TRK", listing::archive_attribute, 0, 5), 5);
  EXPECT_EQ(rows(buffer, 0, 1)[0], "T10     .TRK");
  EXPECT_EQ(buffer.at(5 * listing::record_size), 0xEE);  // nothing written past the fifth record
  EXPECT_EQ(list_directory(files, buffer, "*.NWT", listing::archive_attribute, 0, 5), 0);
}

TEST_F(ListingTest, HoldsAtMostTheCapacity) {
  for (int i = 0; i < listing::capacity + 40; ++i) folder.file("F" + std::to_string(100000 + i) + ".MOD");
  EXPECT_EQ(list_directory(files, buffer, "*.MOD", listing::archive_attribute, 0, 65535), listing::capacity);
  // The records are in name order: the last kept is the capacity-th name.
  EXPECT_EQ(record_name(buffer, static_cast<uint16_t>(listing::record_size * 5000)), "F105000.MOD");
  // The last record fits: the first one keeps its name.
  EXPECT_EQ(record_name(buffer, 0), "F100000.MOD");
  EXPECT_EQ(record_name(buffer, static_cast<uint16_t>(listing::record_size * (listing::capacity - 1))),
            "F" + std::to_string(100000 + listing::capacity - 1) + ".MOD");
}

}  // namespace
}  // namespace nw
