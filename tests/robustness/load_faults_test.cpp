// Loads whose file changes under them: removed or cut short between the dialog and the read, at
// each of the loader's opens. The song is either loaded whole or left exactly as it was, and the
// STATUS line says which.
#include <filesystem>
#include <functional>

#include "files/files_fixture.h"
#include "shell/song_io.h"
#include "files/mod_format.h"
#include "files/nwt_format.h"
#include "files/song_files.h"
#include "files/trk_format.h"
#include "platform/host/host_files.h"
#include "platform/keyboard.h"

namespace nw::testing {
namespace {

namespace fs = std::filesystem;

// The host's files, with something done to the disk just before the n-th open (counted from 1).
class FilesThatChange final : public DosFiles {
 public:
  int fault_at_open = 0;
  std::function<void()> fault;
  int opens = 0;

  FileResult open(const std::string& name) override {
    if (++opens == fault_at_open && fault) fault();
    return host.open(name);
  }
  FileResult create(const std::string& name) override { return host.create(name); }
  FileResult read(int handle, uint8_t* target, size_t count) override { return host.read(handle, target, count); }
  FileResult write(int handle, const uint8_t* source, size_t count) override {
    return host.write(handle, source, count);
  }
  FileResult seek(int handle, uint32_t position) override { return host.seek(handle, position); }
  FileResult close(int handle) override { return host.close(handle); }
  FileResult remove(const std::string& name) override { return host.remove(name); }
  FileResult rename(const std::string& from, const std::string& to) override { return host.rename(from, to); }
  FileResult length(const std::string& name) override { return host.length(name); }
  std::string resolve_name(const std::string& name) override { return host.resolve_name(name); }
  std::vector<DirEntry> list_directory() override { return host.list_directory(); }
  FileResult change_directory(const std::string& name) override { return host.change_directory(name); }
  FileResult select_drive(int drive) override { return host.select_drive(drive); }
  std::string current_directory() override { return host.current_directory(); }

  HostFiles host;
};

// A user who answers OK at once: a file that stopped being a module between the look at its
// content and the load gets the loader's "not an Amiga module" box.
class AnswerOk final : public Keyboard {
 public:
  std::string read_key() override { return "O"; }
  int set_typematic() override { return 0; }
};

struct LoadFaults : FilesFixture {
  FilesThatChange files;
  AnswerOk keyboard;
  Program loading{Machine{machine, keyboard, machine, machine.engine(), files}};

  // The song the loads start from: open, with bytes everywhere a load could write.
  void prepare_song() {
    loading.session.voices = 3;
    loading.session.device_choice = 1;
    start_song(loading.song, loading.session, 2);
    fill_pattern(loading.song.pattern_store, 0, 65536, 7);
    fill_pattern(loading.song.song_header, 0, 65536, 8);
    loading.session.marked_track = 0x0102;
  }
};

// A file made by the program's own savers.
Bytes saved_file(const std::function<bool(Program&, const std::string&)>& save, int tracks, const std::string& path) {
  HeadlessMachine m;
  Program p(m.machine());
  p.session.voices = tracks;
  p.session.device_choice = 1;
  start_song(p.song, p.session, 2);
  p.song.pattern_count = 2;
  p.song.song_length = 2;
  FilesFixture::fill_pattern(p.song.pattern_store, 0, static_cast<size_t>(tracks) * 512, 3);
  p.song.song_header.at(21) = 1;
  EXPECT_TRUE(save(p, path)) << p.status_message;
  return read_bytes(path);
}

TEST_F(LoadFaults, FileRemovedOrCutBetweenDialogAndRead) {
  struct Loader {
    const char* name;
    std::function<bool(Program&, const std::string&)> save, load;
    int tracks;
    size_t opens;  // how many times a whole load opens the file
  };
  const auto load_either = [](Program& p, const std::string& name) { return load_song_file(p, name).has_value(); };
  const Loader loaders[] = {
      {"song", save_song, load_either, 3, 2},   // read once, told apart by content
      {"module", save_module, load_either, 4, 2},
      {"track", save_track, load_track, 3, 2},
  };
  struct Fault {
    const char* name;
    std::function<void(const fs::path&, const Bytes&)> apply;
  };
  const Fault faults[] = {
      {"removed", [](const fs::path& f, const Bytes&) { fs::remove(f); }},
      {"emptied", [](const fs::path& f, const Bytes&) { write_bytes(f, {}); }},
      {"cut in its header", [](const fs::path& f, const Bytes& b) { write_bytes(f, Bytes(b.begin(), b.begin() + 40)); }},
      {"cut in its cells", [](const fs::path& f, const Bytes& b) { write_bytes(f, Bytes(b.begin(), b.end() - 200)); }},
  };
  for (const Loader& loader : loaders) {
    const fs::path file = path(std::string("TUNE.") + loader.name);
    const Bytes whole = saved_file(loader.save, loader.tracks, file.string());
    for (const Fault& fault : faults)
      for (int at = 1; at <= static_cast<int>(loader.opens); ++at) {
        SCOPED_TRACE(std::string(loader.name) + ", " + fault.name + " before open " + std::to_string(at));
        write_bytes(file, whole);
        prepare_song();
        const SongSnapshot before(loading);
        files.opens = 0;
        files.fault_at_open = at;
        files.fault = [&] { fault.apply(file, whole); };

        const bool loaded = loader.load(loading, file.string());

        EXPECT_EQ(files.host.open_handles(), 0) << "a handle was left open";
        // Only a module may load cut short (its missing notes left empty), and says so.
        if (loaded) {
          EXPECT_STREQ(loader.name, "module");
          EXPECT_EQ(fault.name, std::string("cut in its cells"));
          EXPECT_NE(loading.status_message.find("CUT SHORT"), std::string::npos) << loading.status_message;
        } else {
          EXPECT_FALSE(loading.status_message.empty());
          before.expect_same_as(loading);
        }
      }
  }
}

}  // namespace
}  // namespace nw::testing
