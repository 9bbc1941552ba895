// Test-only control of the headless back end: a virtual clock that moves only
// when the game waits, scripted keys and mouse, a log of what was played and
// the presented frames, and what the platform holds. Install() before
// StartPlatform; Uninstall() after.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

struct Options {
  int refresh_hz = 60;        // a present advances one period of this rate
  bool keep_last_frame = false;  // keep a copy of the last presented frame
  bool keep_frames = false;   // keep every presented frame (memory!)
  bool fail_display = false;  // StartPlatform then fails as with no display
  bool fail_audio = false;    // no sound system: every sound answers -1
  bool keep_audio = false;    // keep every mixed sample (see MixedAudio)
};

void Install(const Options& options = {});
void Uninstall();
void SetRefreshRate(int hz);

// Virtual time.
uint64_t NowMicros();
uint32_t NowMillis();
// Jumps the clock (as while the program was switched away).
void AdvanceMillis(uint32_t ms);
// The millisecond clock and tick count start here (to test the 2^32 wrap).
void SetClockOffset(uint32_t start_ms);

// Scripted input. Keys by DirectInput scan code; mouse as a button mask.
void SetKey(int scan_code, bool down);
void SetMouse(int buttons);
void RequestQuit();
// Switches the window away (false) and back. While it is away every pump
// holds: it runs the OnPump script and moves the clock 1 ms at a time until
// the script brings the window back or requests a quit.
void SetActive(bool active);
// Called at the start of every PumpMessages with the number of presents so
// far; a script sets keys and mouse from here, by pass or by time.
void OnPump(std::function<void(int presents)> hook);
// Called after every present with its index (0-based) and the picture.
void OnPresent(std::function<void(int index, const uint16_t* pixels)> hook);

// The audio device goes away: no more callbacks either way; kRemoved also
// reports the removal at once, kStalled only by the callbacks' silence.
enum class AudioLoss { kRemoved, kStalled };
void LoseAudio(AudioLoss loss);

// What happened, in order.
struct Event {
  enum Kind { kPresent, kSoundPlay, kMidiStart, kMidiStop, kWait };
  Kind kind;
  uint64_t micros;    // virtual time of the event
  std::string name;   // resource name of the sound or tune, "" otherwise
  int mode = 0;       // play mode, or the wait's milliseconds
};
const std::vector<Event>& Log();
void ClearLog();

int PresentCount();
// The picture of the last present (640 x 480 RGB565), empty before the first.
// Only with keep_last_frame or keep_frames: copying every frame out would cost
// a whole game's tests more than the game itself; without either it aborts.
const std::vector<uint16_t>& LastFrame();
const std::vector<std::vector<uint16_t>>& Frames();  // with keep_frames

// Audio runs in virtual time: whenever the clock moves, the callback given to
// OpenAudio is called for the elapsed sample frames (at most one minute's
// worth per jump). With keep_audio, everything it mixed, interleaved stereo.
const std::vector<int16_t>& MixedAudio();
// Sample frames mixed since OpenAudio.
uint64_t MixedFrames();

// What the platform holds: the images made, the sounds and tunes loaded.
struct Handles {
  int images = 0, sounds = 0, tunes = 0;
  bool operator==(const Handles&) const = default;
};
Handles CountHandles();
// An image's pixels (width x height RGB565), empty for an unknown handle.
std::vector<uint16_t> ImagePixels(int handle);

}  // namespace headless
