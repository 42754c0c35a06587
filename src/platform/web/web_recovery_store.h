#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_recovery_store.h"

namespace nw {

// The recovery folder of the page: the host's recovery store on the page's file system, written in
// the program's own turn (the page has no threads), and each change handed on at once through
// `changed` so that the page writes its store through to the browser's database: a tab closed a
// moment later keeps the copy.
class WebRecoveryStore final : public RecoveryStore {
 public:
  WebRecoveryStore(const std::string& folder, std::function<void()> changed);

  std::string folder() const override { return store_.folder(); }
  void write_copy(std::vector<uint8_t> bytes) override;
  RecoveryWriteReport take_report() override { return store_.take_report(); }
  void finish_writes() override { store_.finish_writes(); }
  void remove_copy() override;
  std::vector<RecoveryCopy> leftover_copies() override { return store_.leftover_copies(); }
  std::optional<std::vector<uint8_t>> read_copy(const RecoveryCopy& copy) override { return store_.read_copy(copy); }
  std::string adopt_copy(const RecoveryCopy& copy) override;
  std::string set_aside(const RecoveryCopy& copy, bool damaged) override;

 private:
  HostRecoveryStore store_;
  std::function<void()> changed_;
};

}  // namespace nw
