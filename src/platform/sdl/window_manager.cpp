/*
 * Decides whether a window manager looks after the window, for enter_fullscreen. On X11, it looks
 * for the EWMH check window a window manager names on the root window. Without X11 support it
 * answers true.
 */
#include "platform/sdl/window_manager.h"

#include <SDL_syswm.h>

#if defined(NW_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace nw {

bool has_window_manager(SDL_Window* window) {
#if defined(NW_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // When SDL cannot describe the window or the window is not on X11, the answer is true, the
  // assumption that something answers full-screen requests.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // One item of type WINDOW is read; a missing property, a wrong type or a zero window all count
  // as no manager.
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &left, &data);
  const bool found = status == Success && type == XA_WINDOW && items == 1 && data != nullptr &&
                     *reinterpret_cast<::Window*>(data) != 0;
  // The returned buffer is freed whether or not it was accepted.
  if (data != nullptr) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace nw
