#pragma once
#include <string>


namespace nw {

// Run-time error numbers the program can meet.
namespace error {
inline constexpr int invalid_argument = 5, overflow = 6, index_out_of_range = 9, division_by_zero = 11,
                     bad_file_number = 52, file_not_found = 53, bad_file_mode = 54, file_already_open = 55,
                     device_io = 57, disk_full = 61, bad_file_name = 64, too_many_files = 67,
                     access_denied = 70, disk_not_ready = 71, disk_media = 72, path_file_access = 75,
                     path_not_found = 76;
}

// "K-DOS: ERROR N\xF8 53 FOUND!": the number as text with room for a sign, code 248 the degree sign.
std::string error_text(int number);

// What an error number means, in the program's upper-case words ("FILE NOT FOUND"); empty for a
// number it does not know.
std::string error_meaning(int number);

// The error number of a STATUS line made by error_text, or 0 when the line is no such text.
int error_number_in(const std::string& status);

// The STATUS line with what its error number means after it, when it has one it knows:
// "K-DOS: ERROR N\xF8 53 FOUND! FILE NOT FOUND". Any other line comes back as it was.
std::string explained_status(const std::string& status);

// A STATUS line for a terminal: the program's texts use code page 437, and the degree sign of
// "N\xF8" (byte 248) becomes UTF-8's.
std::string terminal_text(const std::string& text);

// Every run-time error lands here: the line replaces status_message, which the main loop shows on
// the STATUS line at its next pass. The failing step has no effect of its own; the caller goes on.
void error_report(std::string& status_message, int number);

}  // namespace nw
