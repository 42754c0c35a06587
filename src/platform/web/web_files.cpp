/*
 * Wraps HostFiles so that every path stays inside one root folder, and records which files were
 * changed. open and create remember each handle's full path. write marks the handle, and close
 * turns a marked handle into a saved path. remove and rename keep the saved set in step with
 * names, and the take_ methods hand out these notes and reset them.
 */
#include "platform/web/web_files.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace nw {
namespace fs = std::filesystem;

// The root is normalized and its trailing slashes are stripped, keeping "/" itself, so the prefix
// test in inside_root compares like with like.
WebFiles::WebFiles(std::string root) : root_(fs::path(std::move(root)).lexically_normal().string()) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  host_.change_directory(root_);
}

std::string WebFiles::full_path(const std::string& name) {
  std::error_code ec;
  // The path is made absolute now, because a relative name depends on the current folder, which
  // may change before the handle is closed.
  return fs::absolute(host_.resolve_name(name), ec).lexically_normal().string();
}

bool WebFiles::inside_root(const std::string& path) const {
  // The check on the character after the prefix keeps "/store2" from counting as inside "/store".
  // Indexing is in range because a path with that prefix and unequal to root_ is longer than
  // root_.
  return path == root_ || (path.starts_with(root_) && path[root_.size()] == '/');
}

FileResult WebFiles::open(const std::string& name) {
  const FileResult r = host_.open(name);
  if (r.ok()) open_paths_[r.value] = full_path(name);
  return r;
}

FileResult WebFiles::create(const std::string& name) {
  const FileResult r = host_.create(name);
  if (r.ok()) {
    open_paths_[r.value] = full_path(name);
    written_.insert(r.value);  // cut to length 0 is a change even with nothing written after
  }
  return r;
}

FileResult WebFiles::write(int handle, const uint8_t* source, size_t count) {
  const FileResult r = host_.write(handle, source, count);
  if (r.ok()) written_.insert(handle);
  return r;
}

FileResult WebFiles::close(int handle) {
  const FileResult r = host_.close(handle);
  const auto path = open_paths_.find(handle);
  if (path != open_paths_.end()) {
    // Only handles that were created or written become saves; a file opened and just read does
    // not.
    if (written_.erase(handle) != 0) {
      saved_.insert(path->second);
      changed_ = true;
    }
    open_paths_.erase(path);
  }
  return r;
}

FileResult WebFiles::remove(const std::string& name) {
  // The full path is taken before the call, while the name still resolves the way it did.
  const std::string path = full_path(name);
  const FileResult r = host_.remove(name);
  if (r.ok()) {
    saved_.erase(path);
    changed_ = true;
  }
  return r;
}

FileResult WebFiles::rename(const std::string& from, const std::string& to) {
  const std::string from_path = full_path(from);
  const FileResult r = host_.rename(from, to);
  if (r.ok()) {
    // A saved file follows its rename, so a save written under a temporary name is reported by its
    // final name.
    if (saved_.erase(from_path) != 0) saved_.insert(full_path(to));
    changed_ = true;
  }
  return r;
}

FileResult WebFiles::change_directory(const std::string& name) {
  const std::string before = host_.current_directory();
  const FileResult r = host_.change_directory(name);
  // The call still reports success; only the resulting folder is moved back. An absolute path
  // lands at the root, and a relative escape returns to the folder before.
  if (r.ok() && !inside_root(host_.current_directory())) {
    // Above the store's top (".." there, or a path from the host's root): the top itself, as
    // the root of a drive is its own parent.
    host_.change_directory(name.starts_with("/") ? root_ : before);
  }
  return r;
}

FileResult WebFiles::select_drive(int drive) {
  if (drive != 0 && drive != 2 && drive != 3) return {0, 71};  // no disk in that drive
  return host_.change_directory(root_);
}

std::vector<std::string> WebFiles::take_saved() {
  std::vector<std::string> saved;
  for (const std::string& path : saved_) {
    std::error_code ec;
    // Paths whose files have since disappeared are dropped, and the set is cleared, so each save
    // is handed out once.
    if (fs::is_regular_file(path, ec)) saved.push_back(path);
  }
  saved_.clear();
  return saved;
}

bool WebFiles::take_changed() { return std::exchange(changed_, false); }

bool WebFiles::take_outside_change() { return std::exchange(outside_change_, false); }

}  // namespace nw
