// One copy of the game per display: the key naming the display a window
// would show on, and the lock on that key, held while the window is open.
#pragma once

#include <string>

namespace plat {

// What of the environment decides which display a window lands on.
struct DisplayEnv {
  const char* display = nullptr;          // DISPLAY
  const char* wayland_display = nullptr;  // WAYLAND_DISPLAY
  const char* runtime_dir = nullptr;      // XDG_RUNTIME_DIR
};

// The key of the display that the first of `drivers` (SDL's video driver
// names, comma-separated, in the order they are tried) able to run in `env`
// would show on: one key for every spelling of one X server (":1", ":1.0",
// "unix:1"), the socket's path for Wayland. "" when none of the drivers shows
// anything on a screen (a dummy or off-screen driver).
std::string DisplayKey(const char* drivers, const DisplayEnv& env);

// The process environment's DisplayEnv.
DisplayEnv ProcessDisplayEnv();

// True when a copy of the game holds the lock of that display. Takes nothing.
bool AnotherCopyRuns(const char* drivers);
// Takes the lock of the display; false when another copy holds it. A copy
// takes it once its window is open, so one that fails to open never counts
// as running. Where no lock can be made at all, answers true.
bool TakeCopyLock(const char* drivers);
void ReleaseCopyLock();

}  // namespace plat
