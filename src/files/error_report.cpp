/*
 * Builds and reads back the STATUS lines of run-time errors. error_report stores error_text's
 * prefix, number and suffix in the status line. error_number_in parses that number back out of
 * such a line, and explained_status uses it to append error_meaning's words. terminal_text only
 * swaps byte 248 for UTF-8 and copies every other byte.
 */
#include "files/error_report.h"

#include <charconv>

namespace nw {
namespace {

constexpr const char* error_prefix = "K-DOS: ERROR N\xF8 ";
constexpr const char* error_suffix = " FOUND!";

}  // namespace

std::string error_meaning(int number) {
  switch (number) {
    case error::invalid_argument: return "ILLEGAL FUNCTION CALL";
    case error::overflow: return "OVERFLOW";
    case error::index_out_of_range: return "SUBSCRIPT OUT OF RANGE";
    case error::division_by_zero: return "DIVISION BY ZERO";
    case error::bad_file_number: return "BAD FILE NUMBER";
    case error::file_not_found: return "FILE NOT FOUND";
    case error::bad_file_mode: return "BAD FILE MODE";
    case error::file_already_open: return "FILE ALREADY OPEN";
    case error::device_io: return "DEVICE I/O ERROR";
    case error::disk_full: return "DISK FULL";
    case error::bad_file_name: return "BAD FILE NAME";
    case error::too_many_files: return "TOO MANY FILES OPEN";
    case error::access_denied: return "PERMISSION DENIED";
    case error::disk_not_ready: return "DISK NOT READY";
    case error::disk_media: return "DISK MEDIA ERROR";
    case error::path_file_access: return "PATH/FILE ACCESS ERROR";
    case error::path_not_found: return "PATH NOT FOUND";
    default: return {};
  }
}

int error_number_in(const std::string& status) {
  const std::string prefix = error_prefix, suffix = error_suffix;
  // The length test rejects a line that is just prefix and suffix with nothing between them, and
  // one where the two would overlap.
  if (!status.starts_with(prefix) || !status.ends_with(suffix) || status.size() <= prefix.size() + suffix.size())
    return 0;
  const char* first = status.data() + prefix.size();
  const char* last = status.data() + status.size() - suffix.size();
  int number = 0;
  // The digits must reach exactly the suffix. For "...N\xF8 5x FOUND!" parsing stops at 'x', so
  // end differs from last and the result is 0.
  const auto [end, error] = std::from_chars(first, last, number);
  // A genuine error number 0 cannot be told apart from "no such line".
  return error == std::errc() && end == last ? number : 0;
}

std::string explained_status(const std::string& status) {
  const std::string meaning = error_meaning(error_number_in(status));
  return meaning.empty() ? status : status + " " + meaning;
}

std::string error_text(int number) {
  return error_prefix + std::to_string(number) + error_suffix;
}

std::string terminal_text(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // Only this byte changes. Other bytes above 127 are copied as they are, so they are not valid
    // UTF-8.
    if (c == 248)
      out += "\xC2\xB0";
    else
      out.push_back(static_cast<char>(c));
  }
  return out;
}

void error_report(std::string& status_message, int number) { status_message = error_text(number); }

}  // namespace nw
