// The built executable started beside a picture file that is missing, empty or damaged: it says
// which file and why, exits with 1 and writes nothing, whatever the file held.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "shell/startup.h"

namespace nw {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which is
// what the test gets if the error file was never made.
Bytes file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects every path under the folder, descending into "work" too, so a file or folder the
// executable creates anywhere in its copy shows as a difference between two listings.
std::set<fs::path> listing(const fs::path& dir) {
  std::set<fs::path> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path());
  return names;
}

TEST(PictureFileExecutable, MissingEmptyOrDamagedEndsWithAReasonAndWritesNothing) {
  const fs::path built = fs::path(NW_BINARY_DIR);
  const Bytes good = file_bytes(built / "notewright.pic");
  ASSERT_GT(good.size(), 2000u);
  Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes scrambled = good;
  // The first 900 bytes stay as they were. From there on, every seventh byte becomes b * 31 + 1,
  // which never equals b modulo 256, because 30 * b is even and -1 is odd. So each touched byte
  // really changes.
  for (size_t i = 900; i < scrambled.size(); i += 7) scrambled[i] = static_cast<uint8_t>(scrambled[i] * 31 + 1);

  struct Case {
    const char* name;
    std::optional<Bytes> picture;  // nothing: no file at all
  };
  const std::vector<Case> cases = {{"missing", std::nullopt}, {"empty", Bytes{}}, {"cut in half", cut},
                                   {"scrambled pixels", scrambled}};
  // A copy installed on this machine would be found when the one beside the executable is missing.
  const std::vector<fs::path> elsewhere = picture_file_candidates();
  // Only the second candidate is checked. When it exists, the "missing" case is skipped, since the
  // run would find that copy and not fail.
  const bool installed_copy = elsewhere.size() > 1 && fs::exists(elsewhere[1]);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.picture && installed_copy) continue;
    // The process id and the case's index in the vector keep both parallel runs and the four cases
    // in separate folders.
    const fs::path dir = fs::temp_directory_path() / ("nw-picexe-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(&c - cases.data()));
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    fs::copy_file(built / "notewright", dir / "notewright");
    if (c.picture) {
      std::ofstream out(dir / "notewright.pic", std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.picture->data()), static_cast<std::streamsize>(c.picture->size()));
    }
    const std::set<fs::path> before = listing(dir);
    const fs::path errors = fs::temp_directory_path() / ("nw-picexe-" + std::to_string(::getpid()) + ".err");

    // The executable runs from "work", away from its own folder. The dummy SDL drivers let it
    // start with no display or sound, and only its error output is kept, in the .err file.
    const std::string command = "cd '" + (dir / "work").string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + (dir / "notewright").string() +
                                "' </dev/null >/dev/null 2>'" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    // A run killed by a signal has no exit status, so the test stops there.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const Bytes said = file_bytes(errors);
    const std::string message(said.begin(), said.end());
    // The message must name the picture by its full path beside the executable.
    EXPECT_NE(message.find((dir / "notewright.pic").string()), std::string::npos) << message;
    EXPECT_EQ(listing(dir), before) << "the executable wrote a file";
    if (c.picture) EXPECT_EQ(file_bytes(dir / "notewright.pic"), *c.picture);
    fs::remove(errors);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace nw
