// The X error handlers of the SDL device: see x11_guard.h. Xlib keeps its
// handlers per process, so their state is too.
#include "x11_guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace plat {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

struct Watched {
  bool installed = false;
  Display* display = nullptr;
  Window window = 0;
  ErrorHandler previous = nullptr;
  IoErrorHandler previous_io = nullptr;
};

Watched watched;
std::atomic<bool> window_lost{false};

// Requests on a window that another client destroyed fail with the window's
// id, and after them the ones SDL makes on its behalf fail with other ids.
// Other errors go on as before.
int OnError(Display* display, XErrorEvent* error) {
  if (watched.window != 0 && error->resourceid == watched.window) window_lost.store(true);
  const bool about_a_window = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (window_lost.load() && (about_a_window || error->resourceid == watched.window)) return 0;
  return watched.previous != nullptr ? watched.previous(display, error) : 0;
}

// Xlib ends the process when this returns, and nothing more can be asked of
// the display; what the program holds beyond it the system releases.
int OnIoError(Display*) {
  static const char message[] = "korvessa-remake: the connection to the X server was lost\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(0);
}

}  // namespace

void X11Guard::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  Release();
  window_lost.store(false);
  watched.display = info.info.x11.display;
  watched.window = info.info.x11.window;
  watched.previous = XSetErrorHandler(OnError);
  watched.previous_io = XSetIOErrorHandler(OnIoError);
  watched.installed = true;
}

void X11Guard::Release() {
  if (!watched.installed) return;
  // The errors of the window's own destruction come in here while ours is
  // still the handler. SDL gives back the error handler of before its own as
  // it closes its display; the connection's end is ours to give back.
  XSync(watched.display, False);
  XSetIOErrorHandler(watched.previous_io);
  watched = {};
}

bool X11Guard::WindowLost() const { return window_lost.load(); }

#else

void X11Guard::Watch(SDL_Window*) {}
void X11Guard::Release() {}
bool X11Guard::WindowLost() const { return false; }

#endif

}  // namespace plat
