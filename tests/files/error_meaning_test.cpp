/*
 * Checks how file-service error numbers are explained: each known number has a fixed meaning and
 * survives a round trip through its error text, which then gains the meaning after a space.
 * Unknown numbers, malformed error lines and other lines pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/error_report.h"

namespace nw {
namespace {

TEST(ErrorMeaning, EveryNumberTheFileServicesGiveIsExplained) {
  struct Case {
    int number;
    const char* meaning;
  };
  const Case cases[] = {
      {error::file_not_found, "FILE NOT FOUND"},   {error::path_not_found, "PATH NOT FOUND"},
      {error::access_denied, "PERMISSION DENIED"}, {error::disk_full, "DISK FULL"},
      {error::disk_not_ready, "DISK NOT READY"},   {error::bad_file_name, "BAD FILE NAME"},
      {error::device_io, "DEVICE I/O ERROR"},      {error::too_many_files, "TOO MANY FILES OPEN"},
      {error::path_file_access, "PATH/FILE ACCESS ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_meaning(c.number), c.meaning) << c.number;
    // error_number_in must parse back what error_text wrote, so the two share one format.
    EXPECT_EQ(error_number_in(error_text(c.number)), c.number);
    EXPECT_EQ(explained_status(error_text(c.number)), error_text(c.number) + " " + c.meaning);
  }
  // Zero and an unlisted number both give an empty meaning.
  EXPECT_EQ(error_meaning(0), "");
  EXPECT_EQ(error_meaning(99), "");
}

TEST(ErrorMeaning, OtherLinesAreLeftAsTheyAre) {
  for (const std::string& line : {std::string("ERROR: FILE IS NOT A SONG OR AN AMIGA MODULE!"), std::string(),
                                  error_text(99), std::string("K-DOS: ERROR N\xF8 5x FOUND!"),
                                  std::string("K-DOS: ERROR N\xF8  FOUND!")}) {
    EXPECT_EQ(explained_status(line), line);
  }
  // A number followed by other characters reads as 0, so such a line is left as it is.
  EXPECT_EQ(error_number_in("K-DOS: ERROR N\xF8 5x FOUND!"), 0);
  EXPECT_EQ(explained_status(error_text(53)), "K-DOS: ERROR N\xF8 53 FOUND! FILE NOT FOUND");
}

TEST(ErrorMeaning, ATerminalGetsTheDegreeSignInUtf8) {
  // Only the sign changes, from one byte to two; the rest of the line is kept.
  EXPECT_EQ(terminal_text(error_text(53)), "K-DOS: ERROR N\xC2\xB0 53 FOUND!");
}

}  // namespace
}  // namespace nw
