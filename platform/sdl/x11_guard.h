// What the SDL device does about X going away under it: a window destroyed
// by another client ends the program at the next pump instead of in Xlib's
// default error handler (exit code 1), and a lost connection to the server
// ends it at once with exit code 0. Does nothing on other video drivers.
#pragma once

struct SDL_Window;

namespace plat {

class X11Guard {
 public:
  X11Guard() = default;
  X11Guard(const X11Guard&) = delete;
  X11Guard& operator=(const X11Guard&) = delete;
  ~X11Guard() { Release(); }

  // Installs the handlers for this window (only on the X11 driver).
  void Watch(SDL_Window* window);
  // After the window is destroyed and before SDL closes its display.
  void Release();
  // true once an X request failed because the window no longer exists.
  bool WindowLost() const;
};

}  // namespace plat
