#pragma once
// Debian's Emscripten ships libc++ 14, which lacks std::atomic_ref. The page runs the program on
// one thread, but the trigger bytes the sequencer shares are still taken with atomic operations,
// as on the desktop; this gives the part of atomic_ref the program uses. Included first in every
// file of the web build (-include), and only where the library has none of its own.
#include <atomic>
#include <version>

#if !defined(__cpp_lib_atomic_ref)
namespace std {
template <class T>
struct atomic_ref {
  static constexpr bool is_always_lock_free = __atomic_always_lock_free(sizeof(T), 0);
  explicit atomic_ref(T& value) : value_(&value) {}
  T load(memory_order order = memory_order_seq_cst) const { return __atomic_load_n(value_, int(order)); }
  void store(T desired, memory_order order = memory_order_seq_cst) { __atomic_store_n(value_, desired, int(order)); }
  T exchange(T desired, memory_order order = memory_order_seq_cst) {
    return __atomic_exchange_n(value_, desired, int(order));
  }

 private:
  T* value_;
};
}  // namespace std
#endif
