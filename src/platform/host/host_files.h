#pragma once
#include <cstdio>
#include <map>

#include "platform/dos_files.h"

namespace nw {

// DOS file services on the host file system through POSIX calls.
class HostFiles final : public DosFiles {
 public:
  HostFiles();
  ~HostFiles() override;

  FileResult open(const std::string& name) override;
  FileResult create(const std::string& name) override;
  FileResult read(int handle, uint8_t* target, size_t count) override;
  FileResult write(int handle, const uint8_t* source, size_t count) override;
  FileResult seek(int handle, uint32_t position) override;
  FileResult close(int handle) override;
  FileResult remove(const std::string& name) override;
  FileResult rename(const std::string& from, const std::string& to) override;
  FileResult length(const std::string& name) override;
  std::vector<DirEntry> list_directory() override;
  FileResult change_directory(const std::string& name) override;
  FileResult select_drive(int drive) override;
  std::string current_directory() override;

  // The host folder a drive letter stands for (empty when the letter has none).
  std::string drive_root(int drive) const;

 private:
  std::map<int, int> handles_;  // DOS handle -> host descriptor
  int next_handle_ = 5;         // 0..4 belong to the standard devices, as on DOS
  std::string start_directory_;
};

// The program's error number for a host errno.
int error_number_for_errno(int host_errno);

}  // namespace nw
