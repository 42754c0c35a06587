#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace nw::test {

// A fresh folder of the test's own files, made the current directory for the test's lifetime (the
// file dialog works on the current directory); the previous one comes back and the folder goes.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nw-files-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Paths are relative to the folder.
  void file(const std::string& name, const std::string& bytes = "") const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  void folder(const std::string& name) const { std::filesystem::create_directories(path_ / name); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace nw::test
