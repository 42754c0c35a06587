#pragma once
#include <SDL.h>

namespace nw {

// Whether a window manager looks after the window. Full screen "at the desktop's size" is a request
// to the window manager; on a bare X server (no window manager: a kiosk, Xvfb) nobody answers it,
// SDL draws for the whole screen and only the window's old corner shows, so the screen then makes
// the window cover the display itself. True where it cannot tell (not X11).
bool has_window_manager(SDL_Window* window);

}  // namespace nw
