/*
 * Checks where settings_file_path puts the settings file for given XDG_CONFIG_HOME and HOME
 * values. Also checks that write_text_file and read_text_file round-trip a whole file, make the
 * folders it needs, and report failures through an error string instead of throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_dialog_fixture.h"
#include "platform/host/config_file.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

TEST(ConfigFile, TheSettingsLiveUnderXdgConfigHomeOrElseTheHomesConfigFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  };
  // An absolute XDG value wins. An unset, empty or relative one falls back to .config under the
  // home. With neither usable, the path is empty.
  const Case cases[] = {
      {"/x/conf", "/home/me", "/x/conf/notewright/notewright.conf"},
      {nullptr, "/home/me", "/home/me/.config/notewright/notewright.conf"},
      {"", "/home/me", "/home/me/.config/notewright/notewright.conf"},
      {"relative/conf", "/home/me", "/home/me/.config/notewright/notewright.conf"},  // only absolute counts
      {"/x/conf", nullptr, "/x/conf/notewright/notewright.conf"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settings_file_path(c.xdg, c.home).string(), c.path)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(ConfigFile, AFileIsWrittenWithItsFoldersAndReadBackWhole) {
  test::TempFolder folder;
  const fs::path path = folder.path() / "conf" / "notewright" / "notewright.conf";
  std::string error;
  // Reading a file that is not there gives no value and leaves the error empty, so a first run is
  // told apart from a failed read.
  EXPECT_FALSE(read_text_file(path, error).has_value());
  EXPECT_EQ(error, "");  // missing is no error
  ASSERT_TRUE(write_text_file(path, "scale = 2\n", error)) << error;
  // The second write must replace the first text whole, not append to it.
  ASSERT_TRUE(write_text_file(path, "scale = 4\nsound = off\n", error)) << error;
  const auto text = read_text_file(path, error);
  ASSERT_TRUE(text.has_value()) << error;
  EXPECT_EQ(*text, "scale = 4\nsound = off\n");
  // Any temporary file beside the target must be gone once the write returns.
  EXPECT_FALSE(fs::exists(path.string() + ".new"));  // nothing left beside it
}

TEST(ConfigFile, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
  test::TempFolder folder;
  folder.file("blocker", "a file where a folder should be");
  std::string error;
  // A plain file where a folder must go makes the write fail with a message.
  EXPECT_FALSE(write_text_file(folder.path() / "blocker" / "notewright.conf", "x", error));
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace nw
