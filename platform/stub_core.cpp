// TEMPORARY: placeholders for the display, window, input, clock and headless
// back end until they are written. Delete each function as it gets its file.
#include "device.h"
#include "headless.h"
#include "platform.h"
#include "play_log.h"
#include "surface.h"

namespace plat {
// Answers the platform calls with fixed values and draws nothing: a single zero-filled surface,
// built during static initialisation, serves as both back buffer and draw target, and only
// PackColour works from its arguments.
static Surface back = [] {
  Surface s;
  s.width = kScreenWidth;
  s.height = kScreenHeight;
  s.pixels.assign(kScreenWidth * kScreenHeight, 0);
  return s;
}();
Surface& BackBuffer() { return back; }
Surface& DrawTarget() { return back; }
// Null for every number agrees with the image calls below, which answer -1 and store nothing.
Surface* FindImage(int) { return nullptr; }
// In 5-6-5 layout this is full red (0xF800) plus full blue (0x001F) with no green; SetKeyColour
// leaves it unchanged.
uint16_t CurrentKeyColour() { return 0xF81F; }
void RecordEvent(headless::Event::Kind, const char*, int) {}
bool AnotherCopyRuns() { return false; }
}  // namespace plat

int SetLogFileEnabled(int) { return 0; }
int RequestScreenMode(int, int, int, int) { return 0; }
int StartPlatform() { return -1; }
int ShutdownPlatform() { return 0; }
int SetWindowCaption(const char*) { return 0; }
int PumpMessages() { return -1; }
int SetDrawTarget(int) { return 0; }
int ClearDrawTarget() { return 0; }
int PresentFrame() { return 0; }
unsigned int PackColour(int r, int g, int b) { return plat::Rgb565(r, g, b); }
int SetKeyColour(int, int, int) { return 0; }
int LoadImageResource(const char*, const char*) { return -1; }
int CreateBlankImage(int, int) { return -1; }
int DrawImage(int, int, int, int) { return -1; }
int DrawImagePart(int, int, int, int, int, int, int, int, int) { return -1; }
int DrawRectangle(int, int, int, int, unsigned int, int) { return 0; }
int CaptureTargetToImage(int, int, int, int, int, int) { return -1; }
int IsKeyDown(int) { return 0; }
int ReadMouseButtons() { return 0; }
// Time stands still here: two readings differ by 0, so a loop waiting for this clock to advance
// would not end.
uint32_t ReadMillisecondClock(int) { return 0; }
int WaitMilliseconds(int) { return 0; }
int RandomUpTo(int) { return 0; }
uint32_t GetTickCount() { return 0; }
