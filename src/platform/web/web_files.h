#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/host/host_files.h"

namespace nw {

// The DOS file services of the page: the host file services kept inside one folder, the browser's
// persistent store. Every drive letter the desktop knows (A:, C:, D:) is that folder, and ".." at
// its top stays there, as at the root of a drive; so nothing is saved where a reload loses it.
//
// It also notes what the program saved, for the page to offer as downloads and to write through
// to the store: a file written and closed, under the name it ends with (a save written to a
// temporary name and then renamed is the renamed file).
class WebFiles final : public DosFiles {
 public:
  // `root` must exist; the current folder starts there.
  explicit WebFiles(std::string root);

  FileResult open(const std::string& name) override;
  FileResult create(const std::string& name) override;
  FileResult read(int handle, uint8_t* target, size_t count) override { return host_.read(handle, target, count); }
  FileResult write(int handle, const uint8_t* source, size_t count) override;
  FileResult seek(int handle, uint32_t position) override { return host_.seek(handle, position); }
  FileResult close(int handle) override;
  FileResult remove(const std::string& name) override;
  FileResult rename(const std::string& from, const std::string& to) override;
  FileResult length(const std::string& name) override { return host_.length(name); }
  std::string resolve_name(const std::string& name) override { return host_.resolve_name(name); }
  std::vector<DirEntry> list_directory() override { return host_.list_directory(); }
  FileResult change_directory(const std::string& name) override;
  FileResult select_drive(int drive) override;
  std::string current_directory() override { return host_.current_directory(); }
  bool take_outside_change() override;

  // The page copied files into the store (dropped or opened with its button).
  void note_outside_change() { outside_change_ = true; }

  const std::string& root() const { return root_; }
  // The files saved since the last call (full paths, each once, only those still there).
  std::vector<std::string> take_saved();
  // Whether anything in the store changed (written, removed, renamed) since the last call.
  bool take_changed();

 private:
  std::string full_path(const std::string& name);
  bool inside_root(const std::string& path) const;

  HostFiles host_;
  std::string root_;
  std::map<int, std::string> open_paths_;  // handle -> full path
  std::set<int> written_;                  // handles written to
  std::set<std::string> saved_;
  bool changed_ = false;
  bool outside_change_ = false;
};

}  // namespace nw
