// Start-up and shutdown of the platform, the window caption, the message pump
// with the keyboard and mouse state it leaves, and the present.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "device.h"
#include "platform.h"
#include "session.h"
#include "single_instance.h"
#include "sound_system.h"
#include "surface.h"

namespace plat {

namespace {

struct Session {
  bool started = false;
  bool quit = false;
  InputState input;
};

Session session;
std::string caption = "korvessa-remake";

}  // namespace

const InputState& CurrentInput() { return session.input; }
bool QuitRequested() { return session.quit; }

void HoldWhileInactive() {
  if (!session.started || session.quit) return;
  Device& device = ActiveDevice();
  device.NoticeWindowEvents();
  while (!session.quit && !device.Active()) PumpMessages();
}

}  // namespace plat

using plat::session;

int SetLogFileEnabled(int) { return 0; }

int RequestScreenMode(int, int, int, int) { return 0; }

int StartPlatform() {
  if (session.started) return 0;
  plat::Device& device = plat::ActiveDevice();
  if (plat::AnotherCopyRuns(device.VideoDrivers())) std::exit(0);
  session = {};
  if (!device.Open(plat::caption.c_str())) return -1;
  // The display counts as taken only once our window is on it, so a copy
  // that fails to open, or hangs opening, never sends another away. Of copies
  // started together, all but the first to get here close at once.
  if (!plat::TakeCopyLock(device.VideoDrivers())) {
    device.Close();
    std::exit(0);
  }
  session.started = true;
  plat::Surface& back = plat::BackBuffer();
  std::fill(back.pixels.begin(), back.pixels.end(), uint16_t{0});
  plat::SeedRandom(ReadMillisecondClock(0));
  plat::StartSound();
  return 0;
}

int ShutdownPlatform() {
  plat::FreeAllImages();
  if (!session.started) return 0;
  plat::ShutdownSound();
  plat::Device& device = plat::ActiveDevice();
  device.CloseAudio();
  device.Close();
  plat::ReleaseCopyLock();
  session.started = false;
  return 0;
}

int SetWindowCaption(const char* caption) {
  if (caption == nullptr) return -1;
  plat::caption = caption;
  if (session.started) plat::ActiveDevice().SetCaption(caption);
  return 0;
}

int PumpMessages() {
  const bool quit = plat::ActiveDevice().Pump(session.input);
  plat::PollSoundEvents();
  if (quit) session.quit = true;
  return session.quit ? -1 : 0;
}

int PresentFrame() {
  plat::HoldWhileInactive();
  plat::ActiveDevice().Present(plat::BackBuffer().pixels.data());
  return 0;
}

int IsKeyDown(int scan_code) {
  if (scan_code < 0 || scan_code > 255) return 0;
  return session.input.keys[scan_code] ? 1 : 0;
}

int ReadMouseButtons() { return session.input.mouse_buttons; }
