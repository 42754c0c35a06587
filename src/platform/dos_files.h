#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nw {

// A failure is the program's run-time error number (53 file not found, 76 path not found, ...);
// 0 means success.
struct FileResult {
  int32_t value = 0;  // a handle, a byte count, a length
  int error = 0;
  bool ok() const { return error == 0; }
};

// One entry of a directory search: the host name, whether it is a directory or a regular file,
// and the 8.3 name DOS would have shown for it (an open of that name reaches the entry).
struct DirEntry {
  std::string name;
  bool directory = false;
  bool regular = false;
  std::string short_name;
};

// The DOS file services over the host file system. Handles are small integers, the lowest free
// one from 5 up, as DOS hands them out. Names are matched case-insensitively when an existing file
// is opened, read, measured, deleted or renamed; new files are created with the name as typed.
class DosFiles {
 public:
  virtual ~DosFiles() = default;

  virtual FileResult open(const std::string& name) = 0;    // read and write access, existing file
  virtual FileResult create(const std::string& name) = 0;  // new or cut to length 0
  // Both move the whole count unless the file ends (read) or the host fails; value: bytes moved.
  // A write of count 0 sets the file's length to the current position, as the DOS service did.
  virtual FileResult read(int handle, uint8_t* target, size_t count) = 0;
  virtual FileResult write(int handle, const uint8_t* source, size_t count) = 0;
  virtual FileResult seek(int handle, uint32_t position) = 0;
  virtual FileResult close(int handle) = 0;
  virtual FileResult remove(const std::string& name) = 0;
  // Replaces `to` if it exists, in one step: a reader sees the old file or the new one, never less.
  // The new file keeps the old one's permissions; a write-protected old file is not replaced (70).
  virtual FileResult rename(const std::string& from, const std::string& to) = 0;
  virtual FileResult length(const std::string& name) = 0;
  // The host name an existing file answers to (SONG.MOD for song.mod, the file a link points at);
  // the name as given when nothing answers to it.
  virtual std::string resolve_name(const std::string& name) = 0;
  // Directory entries of the current directory ("." and ".." included), in the host's order.
  // Names and short names of existing entries are matched ignoring case wherever a name is taken.
  virtual std::vector<DirEntry> list_directory() = 0;
  virtual FileResult change_directory(const std::string& name) = 0;
  virtual FileResult select_drive(int drive) = 0;  // 0 = A
  virtual std::string current_directory() = 0;
  // Whether files were put into the drives from outside the program since the last call (a web
  // page copies the files the user drops into them): a listing on the screen is out of date then.
  virtual bool take_outside_change() { return false; }
};

}  // namespace nw
