#include "platform/host/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/host/short_names.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

constexpr int first_handle = 5;  // 0..4 belong to the standard devices, as on DOS

bool exists_exactly(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `leaf` ignoring case, or whose 8.3 alias the file dialog
// showed (NOTEWR~1.NWT for a long name); `leaf` itself when none answers.
std::string match_entry(const fs::path& folder, const std::string& leaf) {
  const std::string where = folder.empty() ? "." : folder.string();
  DIR* dir = ::opendir(where.c_str());
  if (dir == nullptr) return leaf;
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, leaf.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  if (found.empty()) found = host_name_for_short_name(where, leaf);
  return found.empty() ? leaf : found;
}

bool is_directory(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int error_number_for_errno(int host_errno, const std::string& name) {
  switch (host_errno) {
    case ENOENT: {
      // The host says "no such file" for a missing folder on the way too; DOS told them apart.
      if (name.empty()) return 53;
      const fs::path parent = fs::path(name).parent_path();
      return parent.empty() || is_directory(parent.string()) ? 53 : 76;
    }
    case ENOTDIR: case ELOOP: return 76;
    case EACCES: case EPERM: case EROFS: return 70;
    case ENAMETOOLONG: case EINVAL: return 64;
    case EBADF: return 52;
    case ENOSPC: case EDQUOT: case EFBIG: return 61;
    case EMFILE: case ENFILE: return 67;
    case EIO: return 57;
    case ENXIO: case ENODEV: case ENOMEDIUM: return 71;
    case EISDIR: case EEXIST: case EBUSY: case ETXTBSY: case ENOTEMPTY: case EXDEV: return 75;
    default: return 57;
  }
}

std::string match_case(const std::string& name) {
  if (name.empty() || exists_exactly(name)) return name;
  const fs::path path(name);
  fs::path built;
  for (const fs::path& part : path) {
    const std::string piece = part.string();
    if (piece == "/" || piece == "." || piece == ".." || piece.empty() || exists_exactly(built / part)) {
      built /= part;
      continue;
    }
    built /= match_entry(built, piece);
  }
  return built.string();
}

HostFiles::HostFiles() {
  std::error_code ec;  // a start in a folder that has vanished leaves drive A: without a root
  start_directory_ = fs::current_path(ec).string();
}

HostFiles::~HostFiles() {
  for (auto& [handle, fd] : handles_) ::close(fd);
}

FileResult HostFiles::adopt(int fd) {
  int handle = first_handle;
  while (handles_.count(handle) != 0) ++handle;
  handles_[handle] = fd;
  return {handle, 0};
}

int HostFiles::descriptor(int handle) const {
  const auto it = handles_.find(handle);
  return it == handles_.end() ? -1 : it->second;
}

FileResult HostFiles::open(const std::string& name) {
  const std::string real = match_case(name);
  int fd = ::open(real.c_str(), O_RDWR | O_CLOEXEC);
  // A read-only file still opens for reading: the loaders only read.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {-1, error_number_for_errno(errno, real)};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return {-1, 75};
  }
  return adopt(fd);
}

FileResult HostFiles::create(const std::string& name) {
  const std::string real = match_case(name);
  if (is_directory(real)) return {-1, 75};
  const int fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {-1, error_number_for_errno(errno, real)};
  return adopt(fd);
}

FileResult HostFiles::read(int handle, uint8_t* target, size_t count) {
  const int fd = descriptor(handle);
  if (fd < 0) return {0, 52};
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, target + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {static_cast<int32_t>(done), error_number_for_errno(errno)};
    }
    if (n == 0) break;  // end of file: fewer bytes, not a failure
    done += static_cast<size_t>(n);
  }
  return {static_cast<int32_t>(done), 0};
}

FileResult HostFiles::write(int handle, const uint8_t* source, size_t count) {
  const int fd = descriptor(handle);
  if (fd < 0) return {0, 52};
  if (count == 0) {
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(fd, here) != 0) return {0, error_number_for_errno(errno)};
    return {0, 0};
  }
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, source + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {static_cast<int32_t>(done), error_number_for_errno(errno)};
    }
    done += static_cast<size_t>(n);
  }
  return {static_cast<int32_t>(done), 0};
}

FileResult HostFiles::seek(int handle, uint32_t position) {
  const int fd = descriptor(handle);
  if (fd < 0) return {0, 52};
  if (::lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0) return {0, error_number_for_errno(errno)};
  return {static_cast<int32_t>(position), 0};
}

FileResult HostFiles::close(int handle) {
  const int fd = descriptor(handle);
  if (fd < 0) return {-1, 52};
  handles_.erase(handle);
  // A write error the host delayed (a full disk over the network, say) shows up here.
  if (::close(fd) != 0 && errno != EINTR) return {-1, error_number_for_errno(errno)};
  return {0, 0};
}

FileResult HostFiles::remove(const std::string& name) {
  const std::string real = match_case(name);
  if (::unlink(real.c_str()) != 0) return {0, error_number_for_errno(errno, real)};
  return {0, 0};
}

FileResult HostFiles::rename(const std::string& from, const std::string& to) {
  const std::string real_from = match_case(from);
  struct stat old_file {};
  if (::stat(to.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)) {
    // A write-protected file is not replaced, as DOS refused to overwrite a read-only one; any
    // other keeps its permissions in the file that replaces it.
    if ((old_file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return {0, 70};
    ::chmod(real_from.c_str(), old_file.st_mode & 07777);
  }
  if (::rename(real_from.c_str(), to.c_str()) != 0) return {0, error_number_for_errno(errno, to)};
  return {0, 0};
}

FileResult HostFiles::length(const std::string& name) {
  const std::string real = match_case(name);
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return {0, error_number_for_errno(errno, real)};
  if (S_ISDIR(st.st_mode)) return {0, 75};
  return {st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size), 0};
}

std::string HostFiles::resolve_name(const std::string& name) {
  fs::path path = match_case(name);
  // Saving through a link replaces the file it points at, not the link.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) break;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path.string();
}

std::vector<DirEntry> HostFiles::list_directory() {
  std::vector<DirEntry> entries;
  const std::vector<std::string> names = folder_entry_names(".");
  const std::vector<std::string> shorts = short_names(names);
  for (size_t i = 0; i < names.size(); ++i) {
    struct stat st {};
    if (::stat(names[i].c_str(), &st) != 0) continue;  // a dangling link is nothing to open
    entries.push_back(DirEntry{names[i], S_ISDIR(st.st_mode), S_ISREG(st.st_mode), shorts[i]});
  }
  return entries;
}

FileResult HostFiles::change_directory(const std::string& name) {
  const std::string real = match_case(name);
  if (::chdir(real.c_str()) != 0) return {0, error_number_for_errno(errno, real)};
  return {0, 0};
}

std::string HostFiles::drive_root(int drive) const {
  switch (drive) {
    case 0: return start_directory_;  // A: where the program was started
    case 2: return "/";               // C: the root of the host
    case 3: {                         // D: the user's home
      const char* home = std::getenv("HOME");
      return home != nullptr ? home : "";
    }
    default: return "";
  }
}

FileResult HostFiles::select_drive(int drive) {
  const std::string root = drive_root(drive);
  if (root.empty()) return {0, 71};  // no disk in that drive
  return change_directory(root);
}

std::string HostFiles::current_directory() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? std::string() : here.string();
}

}  // namespace nw
