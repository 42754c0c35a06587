#include "files/file_layer.h"

#include "platform/dos_files.h"
#include "shell/error_report.h"
#include "shell/program.h"

namespace nw {
namespace {

DosFiles& files_of(Program& program) { return program.machine.files; }

void report(Program& program, int number) { error_report(program.song, number); }

// The temporary file a save writes first, beside the file it replaces (a rename never crosses
// folders, so the replacement is one step).
std::string temporary_name(const std::string& target) { return target + ".$$$"; }

// A new file, or an old one cut to length 0, open for writing; its own error number on failure.
int create_file(Program& program, const std::string& name) {
  const FileResult r = files_of(program).create(name);
  if (!r.ok()) {
    report(program, r.error);
    return no_handle;
  }
  return r.value;
}

}  // namespace

int open_file(Program& program, const std::string& name) {
  const FileResult r = files_of(program).open(name);
  if (r.ok()) return r.value;
  if (r.error == error::file_not_found) {
    const FileResult created = files_of(program).create(name);
    if (created.ok()) return created.value;
  }
  report(program, error::file_not_found);
  return no_handle;
}

size_t read_file(Program& program, int handle, std::span<uint8_t> target) {
  const FileResult r = files_of(program).read(handle, target.data(), target.size());
  if (!r.ok()) {
    report(program, error::file_not_found);
    return 0;
  }
  return static_cast<size_t>(r.value);
}

size_t write_file(Program& program, int handle, std::span<const uint8_t> source) {
  const FileResult r = files_of(program).write(handle, source.data(), source.size());
  if (!r.ok()) {
    report(program, error::file_not_found);
    return 0;
  }
  return static_cast<size_t>(r.value);
}

uint32_t seek_file(Program& program, int handle, uint32_t position) {
  const FileResult r = files_of(program).seek(handle, position);
  if (!r.ok()) {
    report(program, error::file_not_found);
    return 0;
  }
  return position;
}

int close_file(Program& program, int handle) {
  if (!files_of(program).close(handle).ok()) {
    report(program, error::file_not_found);
    return no_handle;
  }
  return 0;
}

bool file_readable(Program& program, const std::string& name) {
  const FileResult r = files_of(program).open(name);
  if (!r.ok()) {
    report(program, r.error);
    return false;
  }
  files_of(program).close(r.value);
  return true;
}

void delete_file(Program& program, const std::string& name) { files_of(program).remove(name); }

bool create_empty_file(Program& program, const std::string& name) {
  const int handle = create_file(program, name);
  if (handle == no_handle) return false;
  const FileResult closed = files_of(program).close(handle);
  if (!closed.ok()) report(program, closed.error);
  return closed.ok();
}

uint32_t file_length(Program& program, const std::string& name) {
  const FileResult r = files_of(program).length(name);
  if (!r.ok()) {
    report(program, r.error);
    return 0;
  }
  return static_cast<uint32_t>(r.value);
}

int open_for_loading(Program& program, const std::string& name) {
  program.song.status_message.clear();
  if (!file_readable(program, name)) return no_handle;
  return open_file(program, name);
}

bool save_file_image(Program& program, const std::string& name, std::span<const uint8_t> image) {
  program.song.status_message.clear();
  const std::string target = files_of(program).resolve_name(name);
  const std::string temporary = temporary_name(target);
  const int handle = create_file(program, temporary);
  if (handle == no_handle) return false;
  if (write_file(program, handle, image) != image.size() && program.song.status_message.empty())
    report(program, error::disk_full);
  close_file(program, handle);
  if (program.song.status_message.empty()) {
    const FileResult replaced = files_of(program).rename(temporary, target);
    if (replaced.ok()) return true;
    report(program, replaced.error);
  }
  // The new file is not complete: the old one stays as it was.
  delete_file(program, temporary);
  return false;
}

}  // namespace nw
