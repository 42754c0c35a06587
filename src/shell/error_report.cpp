/*
 * Builds the numbered error message and puts it on the song's status line.
 */
#include "shell/error_report.h"

namespace nw {

std::string error_text(int number) {
  return std::string("K-DOS: ERROR N\xF8 ") + std::to_string(number) + " FOUND!";
}

void error_report(SongState& song, int number) { song.status_message = error_text(number); }

}  // namespace nw
