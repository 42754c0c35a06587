/*
 * Connects the settings file to the running program. It reads the file at start, with a warning
 * line when the file is unreadable or damaged. It copies the session's share of the settings into
 * the session, and writes the settings back when they change. Per file mask, it records the folder
 * a file was last chosen in and returns to that folder later.
 */
#include "shell/settings_store.h"

#include "platform/dos_files.h"
#include "platform/host/config_file.h"
#include "program/program.h"

namespace nw {

Settings read_settings_file(const std::filesystem::path& path, std::string& warning) {
  warning.clear();
  // An empty path, or a failed read with no error text, gives the defaults without any warning.
  if (path.empty()) return {};
  std::string error;
  const auto text = read_text_file(path, error);
  if (!text) {
    if (!error.empty()) warning = path.string() + ": " + error + "; the settings are the defaults";
    return {};
  }
  SettingsParse parse = parse_settings(*text);
  // On a parse error the warning is set, and parse.settings is still what is returned.
  if (!parse.error.empty()) warning = path.string() + ": " + parse.error + "; the file is ignored";
  return parse.settings;
}

void take_settings(Program& program, const Settings& settings, const std::filesystem::path& file) {
  program.settings = settings;
  program.settings_file = file;
  program.session.edit_step = settings.edit_step;
  program.session.follow_play = settings.follow_play;
}

void keep_settings(Program& program) {
  if (program.settings_file.empty()) return;
  std::string error;
  if (!write_text_file(program.settings_file, write_settings(program.settings), error))
    program.status_message = "THE SETTINGS COULD NOT BE SAVED.";
}

void remember_folder(Program& program, const std::string& mask) {
  const std::string here = program.machine.files.current_directory();
  if (here.empty()) return;
  // The entry is created on first use; the file is written only when the folder differs from the
  // one kept, so choosing files in the same folder writes nothing.
  std::string& kept = program.settings.folders[mask];
  if (kept == here) return;
  kept = here;
  keep_settings(program);
}

void go_to_remembered_folder(Program& program, const std::string& mask) {
  // With no entry for the mask, the current directory is left as it is.
  const auto kept = program.settings.folders.find(mask);
  // A folder that has gone since is forgotten quietly: the box opens where the program is.
  if (kept != program.settings.folders.end()) program.machine.files.change_directory(kept->second);
}

}  // namespace nw
