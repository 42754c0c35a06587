// The picture file fed any bytes, three ways: the block reader walking the file, the unpacker on
// any offsets and counts, and start-up reading it as its notewright.pic. Nothing reads or writes
// outside the 64 KB buffers, and start-up either shows both pictures or refuses with a reason.
#include "files/picture_block.h"
#include "fuzz_support.h"
#include "shell/startup.h"

using namespace nw;
using namespace nw::fuzz;

namespace {

void walk_blocks(const uint8_t* data, size_t size, Buffer& staging, Buffer& picture) {
  const std::span<const uint8_t> file(data, size);
  size_t offset = 0;
  while (auto block = read_kpict_block(file, offset)) {
    NW_FUZZ_CHECK(offset <= size);
    if (block->packed.size() > staging.bytes.size()) continue;
    staging.fill(0);
    std::copy(block->packed.begin(), block->packed.end(), staging.bytes.begin());
    unpack_picture(staging, static_cast<uint32_t>(block->packed.size()), picture);
  }
}

// The first eight bytes say where to unpack from and to, and how much.
void unpack_anywhere(const uint8_t* data, size_t size, Buffer& staging, Buffer& picture) {
  if (size < 8) return;
  const uint16_t from = static_cast<uint16_t>(data[0] | data[1] << 8);
  const uint16_t to = static_cast<uint16_t>(data[2] | data[3] << 8);
  const uint32_t count = static_cast<uint32_t>(data[4] | data[5] << 8 | (data[6] & 1) << 16);
  staging.fill(data[7]);
  std::copy_n(data + 8, std::min(size - 8, staging.bytes.size()), staging.bytes.begin());
  const UnpackEnd end = unpack_run_length(staging, from, picture, to, count);
  NW_FUZZ_CHECK(end.bytes_written >= count);
  NW_FUZZ_CHECK(end.bytes_written < count + 129);  // a packet that runs past the count is finished, never more
  NW_FUZZ_CHECK(static_cast<uint16_t>(to + end.bytes_written) == end.target_offset);
  NW_FUZZ_CHECK(static_cast<uint16_t>(from + end.bytes_read) == end.source_offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRig& rig = FuzzRig::get();
  Buffer& staging = rig.program.scratch_buffer();
  Buffer& picture = rig.program.main_screen_picture();
  walk_blocks(data, size, staging, picture);
  unpack_anywhere(data, size, staging, picture);

  rig.reset_song(4, 2);
  rig.files.files["notewright.pic"].assign(data, data + size);
  rig.program.picture_file = "notewright.pic";
  const StartupResult result = run_startup(rig.program);
  NW_FUZZ_CHECK(result.ok == result.problem.empty());
  NW_FUZZ_CHECK(rig.files.open_handles() == 0);
  return 0;
}
