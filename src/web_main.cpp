// The tracker in a web page: the same program on the browser's machine (src/platform/web). The
// page (web/index.html) mounts the persistent store at /dos before this runs, and the screen
// pictures and the voice bank are built into the module at /notewright.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/web/web_machine.h"
#include "platform/web/web_recovery_store.h"
#include "program/program.h"
#include "shell/menu_commands.h"
#include "shell/tracker.h"

namespace {

// The page's events reach the one machine of the page, and its questions the one program, through
// the exported functions below; the browser calls them only while the program sleeps in a wait.
nw::WebMachine* page_machine = nullptr;
nw::Program* page_program = nullptr;

}  // namespace

extern "C" {

// Modifier bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta, 16 Num Lock. Returns 1 when the key is the program's.
EMSCRIPTEN_KEEPALIVE int nw_key(const char* code, const char* key_name, int modifiers) {
  if (page_machine == nullptr) return 0;
  const nw::WebModifiers mods{(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0,
                              (modifiers & 8) != 0, (modifiers & 16) != 0};
  return page_machine->key_down(code, key_name, mods) ? 1 : 0;
}

// A move (button -1) or a press (0 left, 1 right) at a pixel of the 320 x 200 picture.
EMSCRIPTEN_KEEPALIVE void nw_mouse(int x, int y, int button) {
  if (page_machine != nullptr) page_machine->mouse_event(x, y, button);
}

// The page has copied dropped or opened files into the store.
EMSCRIPTEN_KEEPALIVE void nw_files_arrived() {
  if (page_machine != nullptr) page_machine->files_arrived();
}

// 1 while the song has changes not saved: the page then asks before the tab is closed or reloaded.
EMSCRIPTEN_KEEPALIVE int nw_unsaved_changes() {
  return page_program != nullptr && nw::unsaved_changes(*page_program) ? 1 : 0;
}

// Interleaved stereo frames for the page's audio callback.
EMSCRIPTEN_KEEPALIVE void nw_render(int16_t* out, int frames) {
  if (page_machine != nullptr && frames > 0) page_machine->render_audio(out, static_cast<size_t>(frames));
}

// Milliseconds the page's audio engine takes to render `seconds` of nine FM voices sounding at once
// (make bench-web compares it with real time).
EMSCRIPTEN_KEEPALIVE double nw_measure_render(int seconds) {
  nw::AudioEngine engine(nw::WebMachine::sample_rate_hz);
  const uint8_t ops[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
  for (uint8_t c = 0; c < 9; ++c) {
    const uint8_t op = ops[c];
    const uint8_t voice[][2] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10}, {0x43, 0x00}, {0x60, 0xF0},
                                {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}};
    for (const auto& [reg, value] : voice) engine.opl_write(static_cast<uint8_t>(reg + op), value);
    const auto word = static_cast<uint16_t>(0x1157 + 20 * c);  // block 4, a different note each
    engine.opl_write(static_cast<uint8_t>(0xA0 + c), static_cast<uint8_t>(word & 0xFF));
    engine.opl_write(static_cast<uint8_t>(0xB0 + c), static_cast<uint8_t>(word >> 8 | 0x20));
  }
  std::vector<int16_t> chunk(2 * nw::WebMachine::sample_rate_hz / 10);
  const double start = emscripten_get_now();
  for (int i = 0; i < seconds * 10; ++i) engine.render(chunk.data(), chunk.size() / 2);
  return emscripten_get_now() - start;
}

}  // extern "C"

int main() {
  // Whatever the program keeps under the user's home (recovery copies, settings) goes into the
  // persistent store too.
  setenv("HOME", "/dos", 1);
  auto machine = std::make_unique<nw::WebMachine>("/dos");
  page_machine = machine.get();
  int status = 0;
  {
    // A copy of a song with changes not saved is kept in the store as the user works: a tab closed
    // or a browser that crashed loses nothing, and the next visit offers it.
    nw::WebRecoveryStore recovery(nw::default_recovery_folder(), [] { EM_ASM({ Module.nwSaveStore(); }); });
    nw::Program program(machine->machine());
    program.recovery = &recovery;
    page_program = &program;
    // The bank's lump is built into the page beside the pictures, when freedoom was there to give it.
    program.voice_bank_wad = "/notewright/genmidi.wad";
    status = nw::run_tracker(program, "/notewright/notewright");
    page_program = nullptr;
  }
  page_machine = nullptr;
  EM_ASM({ Module.nwEnded($0); }, status);
  return status;
}
