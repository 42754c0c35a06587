#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/recovery_store.h"

namespace nw {

// Where the real program keeps its recovery copies: $XDG_STATE_HOME/notewright, or
// ~/.local/state/notewright when XDG_STATE_HOME is unset or not an absolute path. Empty when
// neither it nor HOME is set.
std::string default_recovery_folder();

struct HostRecoveryOptions {
  std::string folder;
  int pid = 0;  // 0: this process's own
  // The real program writes on a thread of its own, so that no frame waits for the disk; a test
  // writes at once, in the caller, to see every outcome at a known moment.
  bool own_thread = true;
  // The write(2) the copies go through: a test makes it fail half-way, as a full disk does.
  std::function<ssize_t(int fd, const void* data, size_t count)> write;
};

// The recovery folder on the host file system. A copy is "recovery-PID.nwt"; beside it,
// "recovery-PID.lock" is held locked (flock) by its process from its first copy until it ends, so a
// copy whose lock can be taken has lost its owner — a crash, a kill, or a machine that went down.
// The lock, not the pid, says who is running: after a restart a pid may belong to anyone.
class HostRecoveryStore final : public RecoveryStore {
 public:
  explicit HostRecoveryStore(HostRecoveryOptions options);
  ~HostRecoveryStore() override;
  HostRecoveryStore(const HostRecoveryStore&) = delete;
  HostRecoveryStore& operator=(const HostRecoveryStore&) = delete;

  std::string folder() const override { return options_.folder; }
  void write_copy(std::vector<uint8_t> bytes) override;
  RecoveryWriteReport take_report() override;
  void finish_writes() override;
  void remove_copy() override;
  std::vector<RecoveryCopy> leftover_copies() override;
  std::optional<std::vector<uint8_t>> read_copy(const RecoveryCopy& copy) override;
  std::string adopt_copy(const RecoveryCopy& copy) override;
  std::string set_aside(const RecoveryCopy& copy, bool damaged) override;

  std::string copy_path() const;  // this process's copy

 private:
  std::string path_of(const std::string& name) const;
  std::string take_own_lock();                          // empty, or the STATUS line's reason
  std::string write_atomically(const std::vector<uint8_t>& bytes);
  void release_leftover(const std::string& name, int pid);  // its lock file removed and let go
  std::string set_aside_held(const RecoveryCopy& copy, bool damaged);  // with mutex_ held
  void writer_loop();
  void remove_own_copy();  // with mutex_ held
  void note_outcome(const std::string& problem);  // with mutex_ held

  HostRecoveryOptions options_;
  int own_lock_ = -1;              // descriptor of this process's locked lock file
  std::map<std::string, int> held_;  // leftover copy name -> descriptor of its locked lock file

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::vector<uint8_t>> pending_;  // the newest copy not yet taken by the writer
  bool busy_ = false;                            // the writer is writing a copy
  bool removal_pending_ = false;                 // the copy is to go once the writer is free
  bool stopping_ = false;
  RecoveryWriteReport report_;
  std::thread writer_;
};

}  // namespace nw
