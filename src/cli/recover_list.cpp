/*
 * Lists the leftover recovery copies for --recover-list. Each copy gets one line with its full
 * path and its modification time in local time. That line then shows either the song file name and
 * title the copy holds, or a mark that the copy is damaged. recover_list finds the folder, opens a
 * store on it and prints the text, returning 1 only when no folder can be found.
 */
#include "cli/recover_list.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "files/recovery_format.h"
#include "platform/host/host_recovery_store.h"

namespace nw {

std::string recover_list_text(RecoveryStore& store) {
  const auto copies = store.leftover_copies();
  if (copies.empty()) return "no recovery copies in " + store.folder() + "\n";
  std::string text;
  // One Song is reused for all copies; each successful parse fills it before its title is read.
  Song song;
  for (const RecoveryCopy& copy : copies) {
    const std::time_t when = static_cast<std::time_t>(copy.modified_time);
    std::tm local{};
    ::localtime_r(&when, &local);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
    text += (std::filesystem::path(store.folder()) / copy.name).string() + "  " + time + "  ";
    RecoveryState state;
    const auto bytes = store.read_copy(copy);
    if (!bytes || !parse_recovery(*bytes, song, state).loaded) {
      text += "damaged (the tracker will set it aside)\n";
      continue;
    }
    text += (state.song_file_name.empty() ? std::string("(never saved)") : state.song_file_name) + "  \"" +
            song_title(song) + "\"\n";
  }
  return text;
}

int recover_list() {
  const std::string folder = default_recovery_folder();
  if (folder.empty()) {
    std::fprintf(stderr, "notewright: no recovery folder: neither XDG_STATE_HOME nor HOME is set\n");
    return 1;
  }
  // Looking takes each copy's lock for a moment only: the store lets go of them as it ends.
  HostRecoveryStore store({.folder = folder, .pid = 0, .own_thread = false, .write = {}});
  std::fputs(recover_list_text(store).c_str(), stdout);
  return 0;
}

}  // namespace nw
