#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {

// A recovery copy found in the folder: the copy a tracker that is no longer running left behind.
struct RecoveryCopy {
  std::string name;           // the file's name in the folder ("recovery-4711.nwt")
  int pid = 0;                // the process that wrote it
  int64_t modified_time = 0;  // when it was last written, seconds since 1970 (host time)
};

// What the writes finished since the last look came to.
struct RecoveryWriteReport {
  bool written = false;  // at least one copy reached the disk whole
  std::string problem;   // why the last of them failed (a STATUS line), or empty when it did not
};

// The folder where a running tracker keeps a copy of a song with changes not saved, so that a crash
// loses nothing. Each process owns one copy, named with its pid, and holds it for as long as it
// runs: a copy whose owner has gone is a leftover, offered at the next start; a running tracker's
// copy is never touched by another.
class RecoveryStore {
 public:
  virtual ~RecoveryStore() = default;

  // The folder, as messages show it.
  virtual std::string folder() const = 0;

  // This process's copy, replaced whole by `bytes` (a temporary file, synced, then renamed over
  // the old one): a failure leaves the previous copy as it was. The write may happen on a thread
  // of its own; a copy handed over while an older one still waits replaces the older one.
  virtual void write_copy(std::vector<uint8_t> bytes) = 0;
  // The outcome of the writes finished since the last call.
  virtual RecoveryWriteReport take_report() = 0;
  // Returns once every copy handed over has been written or has failed.
  virtual void finish_writes() = 0;
  // Removes this process's copy (a write still waiting is dropped); like a write, it may happen on
  // the writer's thread, after a write in progress.
  virtual void remove_copy() = 0;

  // The copies left by processes no longer running, newest first. Each is held for this process
  // from here on (another tracker starting now does not offer it too) until it is adopted or set
  // aside, or this store ends.
  virtual std::vector<RecoveryCopy> leftover_copies() = 0;
  // The bytes of a leftover, or nothing when it cannot be read.
  virtual std::optional<std::vector<uint8_t>> read_copy(const RecoveryCopy& copy) = 0;
  // The leftover becomes this process's own copy (it holds the song now open). Empty, or why not.
  virtual std::string adopt_copy(const RecoveryCopy& copy) = 0;
  // The leftover is kept under a dated name that is never offered again ("ASIDE-..." or, for a
  // damaged copy, "DAMAGED-..."). The new name, or empty when it could not be moved.
  virtual std::string set_aside(const RecoveryCopy& copy, bool damaged) = 0;
};

}  // namespace nw
