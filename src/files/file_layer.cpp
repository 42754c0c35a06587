/*
 * Turns each DosFiles result into a return value plus, on failure, an error line in status_message
 * through error_report. The handle operations report 53 whatever the host returned, while the
 * whole-file operations pass on the host's own error number. open_for_loading and read_file_image
 * empty status_message first and then take any message as failure. save_file_image writes a
 * temporary file and renames it over the target only if nothing was reported along the way.
 */
#include "files/file_layer.h"

#include "platform/dos_files.h"
#include "files/error_report.h"

namespace nw {
namespace {

// FileServices holds references, so a copy passed by value still reaches the caller's DosFiles and
// status_message.
DosFiles& files_of(FileServices layer) { return layer.files; }

void report(FileServices layer, int number) { error_report(layer.status_message, number); }

// The temporary file a save writes first, beside the file it replaces (a rename never crosses
// folders, so the replacement is one step).
std::string temporary_name(const std::string& target) { return target + ".$$$"; }

// A new file, or an old one cut to length 0, open for writing; its own error number on failure.
int create_file(FileServices layer, const std::string& name) {
  const FileResult r = files_of(layer).create(name);
  if (!r.ok()) {
    report(layer, r.error);
    return no_handle;
  }
  return r.value;
}

}  // namespace

int open_file(FileServices layer, const std::string& name) {
  const FileResult r = files_of(layer).open(name);
  if (r.ok()) return r.value;
  // Only a missing file is created. Any other open error, or a failed create, ends in the report
  // below with file_not_found.
  if (r.error == error::file_not_found) {
    const FileResult created = files_of(layer).create(name);
    if (created.ok()) return created.value;
  }
  report(layer, error::file_not_found);
  return no_handle;
}

size_t read_file(FileServices layer, int handle, std::span<uint8_t> target) {
  const FileResult r = files_of(layer).read(handle, target.data(), target.size());
  if (!r.ok()) {
    report(layer, error::file_not_found);
    return 0;
  }
  // A short count is returned without any report.
  return static_cast<size_t>(r.value);
}

size_t write_file(FileServices layer, int handle, std::span<const uint8_t> source) {
  const FileResult r = files_of(layer).write(handle, source.data(), source.size());
  if (!r.ok()) {
    report(layer, error::file_not_found);
    return 0;
  }
  return static_cast<size_t>(r.value);
}

uint32_t seek_file(FileServices layer, int handle, uint32_t position) {
  const FileResult r = files_of(layer).seek(handle, position);
  if (!r.ok()) {
    report(layer, error::file_not_found);
    return 0;
  }
  // The requested position is returned, not one from the host. Because a failure also returns 0, a
  // seek to 0 can be told from a failure only by status_message.
  return position;
}

int close_file(FileServices layer, int handle) {
  if (!files_of(layer).close(handle).ok()) {
    report(layer, error::file_not_found);
    return no_handle;
  }
  return 0;
}

bool file_readable(FileServices layer, const std::string& name) {
  const FileResult r = files_of(layer).open(name);
  if (!r.ok()) {
    report(layer, r.error);
    return false;
  }
  // The result of this close is not checked.
  files_of(layer).close(r.value);
  return true;
}

// The result of remove is ignored.
void delete_file(FileServices layer, const std::string& name) { files_of(layer).remove(name); }

bool create_empty_file(FileServices layer, const std::string& name) {
  const int handle = create_file(layer, name);
  if (handle == no_handle) return false;
  const FileResult closed = files_of(layer).close(handle);
  // A failed close right after a create counts as a failure and is reported with the host's
  // number.
  if (!closed.ok()) report(layer, closed.error);
  return closed.ok();
}

uint32_t file_length(FileServices layer, const std::string& name) {
  const FileResult r = files_of(layer).length(name);
  if (!r.ok()) {
    report(layer, r.error);
    return 0;
  }
  return static_cast<uint32_t>(r.value);
}

int open_for_loading(FileServices layer, const std::string& name) {
  layer.status_message.clear();
  // This check comes first because open_file would create a missing file. file_readable instead
  // stops with the host's own number.
  if (!file_readable(layer, name)) return no_handle;
  return open_file(layer, name);
}

std::optional<std::vector<uint8_t>> read_file_image(FileServices layer, const std::string& name, size_t limit) {
  const int handle = open_for_loading(layer, name);
  if (handle == no_handle) return std::nullopt;
  std::vector<uint8_t> image(limit);
  const size_t got = read_file(layer, handle, image);
  // A failed close also sets status_message, so the test below then rejects the whole read.
  close_file(layer, handle);
  if (!layer.status_message.empty()) return std::nullopt;
  // The image shrinks from limit to the bytes actually read.
  image.resize(got);
  return image;
}

bool save_file_image(FileServices layer, const std::string& name, std::span<const uint8_t> image) {
  layer.status_message.clear();
  const std::string target = files_of(layer).resolve_name(name);
  // The temporary name comes from the resolved target, so the rename stays in the target's folder.
  const std::string temporary = temporary_name(target);
  const int handle = create_file(layer, temporary);
  if (handle == no_handle) return false;
  // A short write that write_file did not report is reported as disk full; a write that failed
  // keeps its 53.
  if (write_file(layer, handle, image) != image.size() && layer.status_message.empty())
    report(layer, error::disk_full);
  // The file is closed even after a failed write, so the temporary file can then be deleted.
  close_file(layer, handle);
  if (layer.status_message.empty()) {
    // Only a save with no message so far is renamed; a failed rename falls through to the delete.
    const FileResult replaced = files_of(layer).rename(temporary, target);
    if (replaced.ok()) return true;
    report(layer, replaced.error);
  }
  // The new file is not complete: the old one stays as it was.
  delete_file(layer, temporary);
  return false;
}

}  // namespace nw
