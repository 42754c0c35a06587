#include "platform/host/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "platform/host/short_names.h"

namespace nw {
namespace {

// Finds an existing name in its folder ignoring case, as DOS did: SONG.MOD answers to song.mod,
// and the 8.3 alias the file dialog showed (NOTEWR~1.NWT) to the long name it stands for.
std::string resolve_case(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return name;
  const std::filesystem::path path(name);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  const std::string leaf = path.filename().string();
  if (const std::string host = host_name_for_short_name(folder, leaf); !host.empty())
    return path.has_parent_path() ? (path.parent_path() / host).string() : host;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return name;
  std::string found = name;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, leaf.c_str()) == 0) {
      found = path.has_parent_path() ? (path.parent_path() / e->d_name).string() : std::string(e->d_name);
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

int error_number_for_errno(int host_errno) {
  switch (host_errno) {
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case EACCES: case EPERM: case EROFS: return 70;
    case ENAMETOOLONG: case EINVAL: return 64;
    case EBADF: return 52;
    case ENOSPC: case EDQUOT: case EFBIG: return 61;
    case EMFILE: case ENFILE: return 67;
    case EIO: return 57;
    case ENXIO: case ENODEV: return 71;
    case EISDIR: case EEXIST: case EBUSY: case ETXTBSY: return 75;
    default: return 57;
  }
}

HostFiles::HostFiles() : start_directory_(std::filesystem::current_path().string()) {}

HostFiles::~HostFiles() {
  for (auto& [handle, fd] : handles_) ::close(fd);
}

FileResult HostFiles::open(const std::string& name) {
  const std::string real = resolve_case(name);
  int fd = ::open(real.c_str(), O_RDWR);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) fd = ::open(real.c_str(), O_RDONLY);
  if (fd < 0) return {-1, error_number_for_errno(errno)};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return {-1, 75};
  }
  handles_[next_handle_] = fd;
  return {next_handle_++, 0};
}

FileResult HostFiles::create(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return {-1, error_number_for_errno(errno)};
  handles_[next_handle_] = fd;
  return {next_handle_++, 0};
}

FileResult HostFiles::read(int handle, uint8_t* target, size_t count) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return {0, 52};
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(it->second, target + done, count - done);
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
  auto it = handles_.find(handle);
  if (it == handles_.end()) return {0, 52};
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(it->second, source + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {static_cast<int32_t>(done), error_number_for_errno(errno)};
    }
    done += static_cast<size_t>(n);
  }
  return {static_cast<int32_t>(done), 0};
}

FileResult HostFiles::seek(int handle, uint32_t position) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return {0, 52};
  if (::lseek(it->second, static_cast<off_t>(position), SEEK_SET) < 0) return {0, error_number_for_errno(errno)};
  return {static_cast<int32_t>(position), 0};
}

FileResult HostFiles::close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return {-1, 52};
  const int fd = it->second;
  handles_.erase(it);
  // A write error the kernel delayed (a full disk on NFS, say) shows up here.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF) {
    const int e = errno;
    ::close(fd);
    return {-1, error_number_for_errno(e)};
  }
  if (::close(fd) != 0) return {-1, error_number_for_errno(errno)};
  return {0, 0};
}

FileResult HostFiles::remove(const std::string& name) {
  if (::unlink(resolve_case(name).c_str()) != 0) return {0, error_number_for_errno(errno)};
  return {0, 0};
}

FileResult HostFiles::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return {0, error_number_for_errno(errno)};
  return {0, 0};
}

FileResult HostFiles::length(const std::string& name) {
  struct stat st {};
  if (::stat(resolve_case(name).c_str(), &st) != 0) return {0, error_number_for_errno(errno)};
  return {static_cast<int32_t>(st.st_size), 0};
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
  if (::chdir(resolve_case(name).c_str()) != 0) return {0, error_number_for_errno(errno)};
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

std::string HostFiles::current_directory() { return std::filesystem::current_path().string(); }

}  // namespace nw
