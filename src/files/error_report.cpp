#include "files/error_report.h"

namespace nw {

std::string error_text(int number) {
  return std::string("K-DOS: ERROR N\xF8 ") + std::to_string(number) + " FOUND!";
}

void error_report(std::string& status_message, int number) { status_message = error_text(number); }

}  // namespace nw
