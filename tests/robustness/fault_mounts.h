#pragma once
// Small file systems for fault tests: a full disk is a tiny tmpfs, a read-only folder a read-only
// bind mount (root passes every permission bit, but not a read-only mount). The mounts live in a
// mount namespace of the test process's own, so they vanish with it whatever happens.
#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace nw::testing {

// Whether this process may mount: it then has a mount namespace of its own (once for the process).
inline bool can_mount_privately() {
  static const bool ok = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

inline bool mount_tmpfs(const std::string& dir, int size_kb) {
  const std::string options = "size=" + std::to_string(size_kb) + "k";
  return can_mount_privately() && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

inline bool mount_read_only(const std::string& dir) {
  if (!can_mount_privately() || ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) return true;
  ::umount2(dir.c_str(), MNT_DETACH);
  return false;
}

inline void unmount(const std::string& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

}  // namespace nw::testing
