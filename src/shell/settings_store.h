#pragma once
#include <filesystem>
#include <string>

#include "files/settings_file.h"

namespace nw {

struct Program;

// The settings file as the program starts: its settings, or the defaults when there is none.
// A file that cannot be read or is damaged gives the defaults too, and `warning` one line saying
// why (for standard error).
Settings read_settings_file(const std::filesystem::path& path, std::string& warning);

// The settings that belong to the program rather than to the window or the sound device: the
// pattern editor's edit step and follow play go to the session.
void take_settings(Program& program, const Settings& settings, const std::filesystem::path& file);

// Writes program.settings to program.settings_file (nothing without one). A file that cannot be
// written leaves the STATUS line saying so; the settings stay in effect for this run.
void keep_settings(Program& program);

// The FILES BOX remembers, for each mask, the folder a file was last chosen in, and opens there
// next time (in this run and the next ones) when that folder still exists.
void remember_folder(Program& program, const std::string& mask);
void go_to_remembered_folder(Program& program, const std::string& mask);

}  // namespace nw
