#include "platform/host/host_recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace nw {
namespace {

namespace fs = std::filesystem;

constexpr const char* copy_prefix = "recovery-";
constexpr const char* copy_suffix = ".nwt";
constexpr size_t largest_copy = size_t{1} << 20;  // a full song and its session values are ~70 KB

std::string copy_name(int pid) { return copy_prefix + std::to_string(pid) + copy_suffix; }
std::string lock_name(int pid) { return copy_prefix + std::to_string(pid) + ".lock"; }
std::string temporary_name(int pid) { return copy_prefix + std::to_string(pid) + ".tmp"; }

// The pid of a copy's name ("recovery-4711.nwt"), or 0 when the name is no copy's.
int pid_of(const std::string& name) {
  const std::string prefix = copy_prefix, suffix = copy_suffix;
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::atoi(digits.c_str());
}

// Opens (creating) a lock file and locks it without waiting: the descriptor, or -1 when another
// process holds it (or it cannot be opened).
int lock_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A rename is only kept through a power cut once the folder itself is synced.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string write_problem(int host_errno) {
  if (host_errno == ENOSPC || host_errno == EDQUOT) return "AUTOSAVE: DISK FULL! THE LAST RECOVERY COPY IS KEPT.";
  return "AUTOSAVE: THE RECOVERY FOLDER CANNOT BE WRITTEN!";
}

}  // namespace

std::string default_recovery_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return (fs::path(state) / "notewright").string();
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return (fs::path(home) / ".local" / "state" / "notewright").string();
}

HostRecoveryStore::HostRecoveryStore(HostRecoveryOptions options) : options_(std::move(options)) {
  if (options_.pid == 0) options_.pid = static_cast<int>(::getpid());
  if (!options_.write) options_.write = [](int fd, const void* data, size_t count) { return ::write(fd, data, count); };
  if (options_.own_thread) writer_ = std::thread([this] { writer_loop(); });
}

HostRecoveryStore::~HostRecoveryStore() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
  for (const auto& [name, fd] : held_) ::close(fd);
  if (own_lock_ >= 0) {
    // A copy still there is a leftover for the next start; without one the lock file goes too.
    std::error_code error;
    if (!fs::exists(copy_path(), error)) ::unlink(path_of(lock_name(options_.pid)).c_str());
    ::close(own_lock_);
  }
}

std::string HostRecoveryStore::path_of(const std::string& name) const { return (fs::path(options_.folder) / name).string(); }

std::string HostRecoveryStore::copy_path() const { return path_of(copy_name(options_.pid)); }

std::string HostRecoveryStore::take_own_lock() {
  if (own_lock_ >= 0) return {};
  if (options_.folder.empty()) return "AUTOSAVE: NO RECOVERY FOLDER (NO HOME SET)!";
  std::error_code error;
  fs::create_directories(options_.folder, error);
  if (error || !fs::is_directory(options_.folder, error)) return "AUTOSAVE: THE RECOVERY FOLDER CANNOT BE CREATED!";
  ::chmod(options_.folder.c_str(), 0700);
  // A leftover of a process that had this pid before is never written over: it goes aside first.
  if (held_.contains(copy_name(options_.pid)))
    set_aside_held(RecoveryCopy{copy_name(options_.pid), options_.pid, 0}, false);
  if (own_lock_ >= 0) return {};
  own_lock_ = lock_file(path_of(lock_name(options_.pid)));
  if (own_lock_ < 0) return write_problem(errno);
  return {};
}

std::string HostRecoveryStore::write_atomically(const std::vector<uint8_t>& bytes) {
  {
    std::lock_guard lock(mutex_);
    if (std::string problem = take_own_lock(); !problem.empty()) return problem;
  }
  const std::string temporary = path_of(temporary_name(options_.pid));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return write_problem(errno);
  size_t done = 0;
  int failure = 0;
  while (done < bytes.size()) {
    const ssize_t n = options_.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  // Only a complete, synced file takes the copy's name: the previous copy is kept otherwise.
  if (failure == 0 && ::rename(temporary.c_str(), copy_path().c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return write_problem(failure);
  }
  sync_folder(options_.folder);
  return {};
}

void HostRecoveryStore::remove_own_copy() {
  if (own_lock_ < 0) return;  // nothing was ever written
  ::unlink(copy_path().c_str());
  sync_folder(options_.folder);
}

void HostRecoveryStore::writer_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_.has_value() || removal_pending_; });
    if (removal_pending_) {
      removal_pending_ = false;
      remove_own_copy();  // under the lock: nothing else waits for it but finish_writes
      changed_.notify_all();
      continue;
    }
    if (!pending_) return;  // stopping with nothing left to write
    std::vector<uint8_t> bytes = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    const std::string problem = write_atomically(bytes);
    lock.lock();
    busy_ = false;
    note_outcome(problem);
    changed_.notify_all();
  }
}

void HostRecoveryStore::write_copy(std::vector<uint8_t> bytes) {
  if (!options_.own_thread) {
    const std::string problem = write_atomically(bytes);
    std::lock_guard lock(mutex_);
    note_outcome(problem);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(bytes);
    removal_pending_ = false;  // the newer request wins
  }
  changed_.notify_all();
}

void HostRecoveryStore::note_outcome(const std::string& problem) {
  if (problem.empty()) {
    report_.written = true;
    report_.problem.clear();  // the copy on disk is the newest again
  } else {
    report_.problem = problem;
  }
}

RecoveryWriteReport HostRecoveryStore::take_report() {
  std::lock_guard lock(mutex_);
  return std::exchange(report_, RecoveryWriteReport{});
}

void HostRecoveryStore::finish_writes() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_ && !busy_ && !removal_pending_; });
}

void HostRecoveryStore::remove_copy() {
  std::lock_guard lock(mutex_);
  pending_.reset();
  if (!options_.own_thread) {
    remove_own_copy();
    return;
  }
  // The writer removes it once a write in progress is over, so the caller waits for no disk.
  removal_pending_ = true;
  changed_.notify_all();
}

std::vector<RecoveryCopy> HostRecoveryStore::leftover_copies() {
  std::vector<RecoveryCopy> copies;
  std::error_code error;
  fs::directory_iterator it(options_.folder, error);
  if (error) return copies;  // no folder: nothing was ever left
  std::lock_guard lock(mutex_);
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    const int pid = pid_of(name);
    if (pid == 0 || !entry.is_regular_file(error)) continue;
    if (pid == options_.pid && own_lock_ >= 0) continue;  // this process's own copy
    if (!held_.contains(name)) {
      const int fd = lock_file(path_of(lock_name(pid)));
      if (fd < 0) continue;  // its tracker is running
      held_[name] = fd;
    }
    struct stat info {};
    const int64_t time = ::stat(entry.path().c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
    copies.push_back(RecoveryCopy{name, pid, time});
  }
  std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
    return a.modified_time != b.modified_time ? a.modified_time > b.modified_time : a.name < b.name;
  });
  return copies;
}

std::optional<std::vector<uint8_t>> HostRecoveryStore::read_copy(const RecoveryCopy& copy) {
  const int fd = ::open(path_of(copy.name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes(largest_copy + 1);
  size_t done = 0;
  for (;;) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
    if (done == bytes.size()) break;
  }
  ::close(fd);
  bytes.resize(done);  // a copy past the largest a song makes reads cut, and so as damaged
  return bytes;
}

void HostRecoveryStore::release_leftover(const std::string& name, int pid) {
  const auto it = held_.find(name);
  if (it == held_.end()) return;
  if (pid == options_.pid && own_lock_ < 0) {
    own_lock_ = it->second;  // the same lock file: it stays locked, now for this process's own copy
  } else {
    ::unlink(path_of(lock_name(pid)).c_str());
    ::close(it->second);
  }
  held_.erase(it);
}

std::string HostRecoveryStore::adopt_copy(const RecoveryCopy& copy) {
  std::lock_guard lock(mutex_);
  if (copy.pid != options_.pid) {
    if (std::string problem = take_own_lock(); !problem.empty()) return problem;
    if (::rename(path_of(copy.name).c_str(), copy_path().c_str()) != 0) return write_problem(errno);
    sync_folder(options_.folder);
  }
  release_leftover(copy.name, copy.pid);
  return {};
}

std::string HostRecoveryStore::set_aside(const RecoveryCopy& copy, bool damaged) {
  std::lock_guard lock(mutex_);
  return set_aside_held(copy, damaged);
}

std::string HostRecoveryStore::set_aside_held(const RecoveryCopy& copy, bool damaged) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
  // Upper case, as the program's own screens show names; still a song file LOAD NWT opens.
  const std::string stem = std::string(damaged ? "DAMAGED-" : "ASIDE-") + date + "-" + std::to_string(copy.pid);
  std::string name = stem + ".NWT";
  std::error_code error;
  for (int n = 2; fs::exists(path_of(name), error); ++n) name = stem + "-" + std::to_string(n) + ".NWT";
  if (::rename(path_of(copy.name).c_str(), path_of(name).c_str()) != 0) return {};
  sync_folder(options_.folder);
  release_leftover(copy.name, copy.pid);
  return name;
}

}  // namespace nw
