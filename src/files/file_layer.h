#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

namespace nw {

class DosFiles;

// The DOS file services and the line their failures are reported on.
struct FileServices {
  DosFiles& files;
  std::string& status_message;
};

// The file operations every loader and saver goes through. None of them stops the program: a
// failure puts the error line into status_message (error_report) and the operation returns its
// failure value, so the caller's next step still runs. The handle operations report 53 whatever
// the host said, as the program always did; the whole-file services report the host's failure
// with its own number (53 missing file, 76 missing folder, 70 access denied, 61 disk full, ...).

inline constexpr int no_handle = -1;

// An existing file with read and write access; a missing one is created empty. -1 and error 53
// when neither works.
int open_file(FileServices layer, const std::string& name);
// Move the whole count; the result is the number of bytes moved, fewer when the file ends (not a
// failure: the rest of the target keeps what it held). 0 and error 53 on failure.
size_t read_file(FileServices layer, int handle, std::span<uint8_t> target);
size_t write_file(FileServices layer, int handle, std::span<const uint8_t> source);
// The file pointer at `position` bytes from the start; 0 and error 53 on failure.
uint32_t seek_file(FileServices layer, int handle, uint32_t position);
// 0, or -1 and error 53 on failure.
int close_file(FileServices layer, int handle);

// Whole-file services.
bool file_readable(FileServices layer, const std::string& name);  // opens for reading and closes again
void delete_file(FileServices layer, const std::string& name);    // a failure is not reported
bool create_empty_file(FileServices layer, const std::string& name);
uint32_t file_length(FileServices layer, const std::string& name);  // 0 on failure

// Writes a whole file so that the old one survives any failure: the bytes go to a temporary file
// beside it, which replaces the old file only once it is complete and closed. On failure the
// temporary file is removed, the old file is as it was, and status_message says why. Empties
// status_message first, as every saver does.
bool save_file_image(FileServices layer, const std::string& name, std::span<const uint8_t> image);

// The loaders' first steps: empty status_message, test that the file can be read (stop there if
// not: status_message says why), open it. The handle, or -1 when the file cannot be read.
int open_for_loading(FileServices layer, const std::string& name);

// A loader's whole read: open_for_loading, at most `limit` bytes (a shorter file gives what it
// has), close. Nothing when a step failed; status_message then says why.
std::optional<std::vector<uint8_t>> read_file_image(FileServices layer, const std::string& name, size_t limit);

}  // namespace nw
