/*
 * Forwards each recovery call to the host store and, after every call that can alter the folder
 * (writing, removing, adopting or setting aside a copy), calls `changed` once the host store has
 * returned.
 */
#include "platform/web/web_recovery_store.h"

#include <utility>

namespace nw {

WebRecoveryStore::WebRecoveryStore(const std::string& folder, std::function<void()> changed)
    : store_({.folder = folder, .pid = 0, .own_thread = false, .write = {}}), changed_(std::move(changed)) {}

void WebRecoveryStore::write_copy(std::vector<uint8_t> bytes) {
  store_.write_copy(std::move(bytes));
  changed_();
}

void WebRecoveryStore::remove_copy() {
  store_.remove_copy();
  changed_();
}

// The host store's problem text is returned unchanged, and `changed` runs even when adoption
// reports a problem.
std::string WebRecoveryStore::adopt_copy(const RecoveryCopy& copy) {
  std::string problem = store_.adopt_copy(copy);
  changed_();
  return problem;
}

std::string WebRecoveryStore::set_aside(const RecoveryCopy& copy, bool damaged) {
  std::string name = store_.set_aside(copy, damaged);
  changed_();
  return name;
}

}  // namespace nw
