/*
 * Spools OPL register writes to a temporary file: open creates it, add appends 12-byte records,
 * rewind flushes and seeks back, and next reads them in order. Once failed_ is set, add, rewind
 * and next return false until open succeeds again.
 */
#include "cli/write_spool.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace nw {
namespace {

// A write as it is kept: its sample, little-endian, then register, value, chip and whether the
// tick routine made it.
constexpr size_t record_size = 12;

}  // namespace

std::string WriteSpool::open(const std::string& output) {
  const std::string path = output + ".writes.partial";
  // w+b lets the one handle write the records and then read them back.
  file_.reset(std::fopen(path.c_str(), "w+b"));
  if (file_ == nullptr) return "cannot write " + output + ": " + std::strerror(errno);
  std::remove(path.c_str());
  failed_ = false;
  return "";
}

bool WriteSpool::add(const std::vector<PortEvent>& events) {
  if (file_ == nullptr || failed_) return false;
  for (const PortEvent& e : events) {
    if (e.op != PortOp::opl_write) continue;
    std::array<uint8_t, record_size> r{};
    // The sample's eight bytes come low first; register and chip keep only their low byte.
    for (int i = 0; i < 8; ++i) r[i] = static_cast<uint8_t>(e.sample >> (8 * i));
    r[8] = static_cast<uint8_t>(e.reg);
    r[9] = e.value;
    r[10] = static_cast<uint8_t>(e.chip);
    r[11] = e.in_tick ? 1 : 0;
    if (std::fwrite(r.data(), 1, r.size(), file_.get()) != r.size()) failed_ = true;
  }
  return !failed_;
}

bool WriteSpool::rewind() {
  if (file_ == nullptr || failed_) return false;
  if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) failed_ = true;
  return !failed_;
}

bool WriteSpool::next(PortEvent& event) {
  if (file_ == nullptr || failed_) return false;
  std::array<uint8_t, record_size> r{};
  // A short read without an error is the end and leaves failed_ clear; a trailing partial record
  // is dropped.
  if (std::fread(r.data(), 1, r.size(), file_.get()) != r.size()) {
    if (std::ferror(file_.get()) != 0) failed_ = true;
    return false;
  }
  // Reset first, so fields not kept come back at their defaults.
  event = PortEvent{};
  event.op = PortOp::opl_write;
  for (int i = 0; i < 8; ++i) event.sample |= static_cast<uint64_t>(r[i]) << (8 * i);
  event.reg = r[8];
  event.value = r[9];
  event.chip = static_cast<OplChip>(r[10]);
  event.in_tick = r[11] != 0;
  return true;
}

}  // namespace nw
