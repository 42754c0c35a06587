#pragma once

namespace nw {

class Display;
class Keyboard;
class Mouse;
class SoundPorts;
class DosFiles;
class Clock;

// The devices of the PC as the program logic reaches them. A backend (SDL or headless) owns the
// devices; the program holds only these references.
struct Machine {
  Display& display;
  Keyboard& keyboard;
  Mouse& mouse;
  SoundPorts& sound;
  DosFiles& files;
  // The running time; a machine put together for a narrow test may have none, and then nothing
  // that goes by the clock (the autosave) runs.
  Clock* clock = nullptr;
};

// Thrown by a backend when the program must end at once: the window was closed, or a headless
// script ran out of input. QUIT confirmed with OK throws it too. It is not a failure: the entry
// point catches it and exits with status 0.
struct ProgramEnd {};

}  // namespace nw
