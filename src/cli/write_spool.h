#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"

namespace nw {

// The FM register writes of a render kept in a file rather than in memory: an hour of a busy song
// makes millions of them, and its VGM can be built only once the song's end is known.
class WriteSpool {
 public:
  // Opens the spool beside `output`. Its name is removed at once, so the file goes away with the
  // process whatever becomes of it. Returns an empty string on success, else what went wrong.
  std::string open(const std::string& output);
  // Keeps the FM writes among `events`, in their order; false once the file could not be written.
  bool add(const std::vector<PortEvent>& events);
  // Back to the first write kept, for reading them all again with next().
  bool rewind();
  // The next write kept; false at the end, or on a failure, which failed() then tells.
  bool next(PortEvent& event);
  bool failed() const { return failed_; }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
  bool failed_ = false;
};

}  // namespace nw
