#pragma once
#include <string>

namespace nw {

// Typed text (UTF-8) as the program's characters: code page 437, as a DOS keyboard driver gave
// them (AZERTY's é is 130). Characters the code page lacks are dropped.
std::string text_to_codepage(const char* utf8);

}  // namespace nw
