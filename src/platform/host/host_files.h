#pragma once
#include <map>
#include <string>

#include "platform/dos_files.h"

namespace nw {

// DOS file services on the host file system through POSIX calls.
class HostFiles final : public DosFiles {
 public:
  HostFiles();
  ~HostFiles() override;
  HostFiles(const HostFiles&) = delete;
  HostFiles& operator=(const HostFiles&) = delete;

  FileResult open(const std::string& name) override;
  FileResult create(const std::string& name) override;
  FileResult read(int handle, uint8_t* target, size_t count) override;
  FileResult write(int handle, const uint8_t* source, size_t count) override;
  FileResult seek(int handle, uint32_t position) override;
  FileResult close(int handle) override;
  FileResult remove(const std::string& name) override;
  FileResult rename(const std::string& from, const std::string& to) override;
  FileResult length(const std::string& name) override;
  std::string resolve_name(const std::string& name) override;
  std::vector<DirEntry> list_directory() override;
  FileResult change_directory(const std::string& name) override;
  FileResult select_drive(int drive) override;
  std::string current_directory() override;

  // The host folder a drive letter stands for (empty when the letter has none).
  std::string drive_root(int drive) const;
  int open_handles() const { return static_cast<int>(handles_.size()); }

 private:
  FileResult adopt(int fd);  // gives a host descriptor the lowest free DOS handle
  int descriptor(int handle) const;  // -1 when the handle is not open

  std::map<int, int> handles_;  // DOS handle -> host descriptor
  std::string start_directory_;
};

// The program's error number for a host errno. `name`, when given, tells a missing file (53) from
// a missing folder on its path (76).
int error_number_for_errno(int host_errno, const std::string& name = {});

// Finds an existing name ignoring case, folder by folder, as DOS did: "songs/TUNE.MOD" answers to
// songs/tune.mod and to SONGS/Tune.Mod. An exact match wins; a name with no match comes back as given.
std::string match_case(const std::string& name);

}  // namespace nw
