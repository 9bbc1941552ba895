// The operations the game calls, in place of the Windows game library it was
// first written for. Every call is made from the game's one thread. A handle
// of -1 is accepted everywhere and ignored; results the game ignores are
// still computed honestly.
#pragma once

#include <cstdint>

// ---- Start-up, shutdown and the window -------------------------------------

// Log output is never written by this layer; kept so start-up reads as before.
int SetLogFileEnabled(int enabled);
// Records the requested mode before StartPlatform; only 640 x 480 x 16 is used.
int RequestScreenMode(int width, int height, int bits, int refresh_rate);
// Opens the full-screen window, input, sound and the clock. 0 when ready,
// -1 when it cannot start (having undone what it started). A second copy
// started while one runs ends the process at once with exit code 0.
int StartPlatform();
// Stops music, frees every image, sound and tune, closes the window.
int ShutdownPlatform();
int SetWindowCaption(const char* caption);
// Processes pending window messages. 0: keep running; -1 once a quit was
// requested (and on every later call). Blocks while the window is inactive.
int PumpMessages();

// ---- Drawing on the 640 x 480 RGB565 back buffer ----------------------------

constexpr int kBackBuffer = -2;  // SetDrawTarget's name for the back buffer

int SetDrawTarget(int target);
// Fills the draw target with black.
int ClearDrawTarget();
// Shows the back buffer, waiting for the display's next refresh; a present
// never returns sooner than one refresh period after the previous one.
int PresentFrame();
// The packed RGB565 value of (r, g, b), each 0-255.
unsigned int PackColour(int r, int g, int b);
// Images created after this call skip pixels of this colour when drawn with
// the transparency flag.
int SetKeyColour(int r, int g, int b);
// Decodes the embedded resource (JPEG or PNG by content). Image handle or -1.
int LoadImageResource(const char* name, const char* type);
// A blank image in the display's format. Image handle or -1.
int CreateBlankImage(int width, int height);
int DrawImage(int x, int y, int image, int transparent);
// Draws the w x h part at (src_x, src_y) of the image with that corner at
// (x, y); source pixels outside the image and screen pixels outside the
// target are skipped. mirror must be 0.
int DrawImagePart(int x, int y, int src_x, int src_y, int w, int h, int image,
                  int transparent, int mirror);
// filled: columns x1..x2-1 of rows y1..y2-1; else only that area's border.
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour,
                  int filled);
// Copies the rectangle (right and bottom exclusive) of the draw target into
// the image at the same position. from_target must be 1.
int CaptureTargetToImage(int x1, int y1, int x2, int y2, int image,
                         int from_target);

// ---- Text in the default font ----------------------------------------------

// Chooses the default font's face; charset 1 is Shift-JIS.
int SetTextFace(const char* face, int charset);
// The default font's size in pixels; the font is rebuilt only on a change.
int SetTextSize(int size);
// One line of Shift-JIS text with its cell's top-left at (x, y), clipped.
// edge_colour 0 draws no edge.
int DrawTextAt(int x, int y, const char* text, unsigned int colour,
               unsigned int edge_colour);
// Width in pixels of the first `length` bytes at the current size.
int MeasureTextWidth(const char* text, int length, int vertical);

// ---- Sound effects, voices and MIDI ----------------------------------------

constexpr int kPlayWait = 0;        // play and return when it has ended
constexpr int kPlayBackground = 1;  // play once in the background
constexpr int kPlayLoop = 3;        // loop in the background

int SelectMidiEngine(int engine);
// Decodes a WAVE resource; `copies` 1 gives one playing copy. Handle or -1.
int LoadSoundResource(const char* name, const char* type, int copies);
// Plays from the start (restarting a copy that sounds). Mode 0 waits for the
// end, processing messages, and returns early on quit. -1 for a bad handle.
int PlaySoundClip(int sound, int mode, int from_start);
// 1 playing, 0 not, -1 bad handle or no sound system.
int IsSoundClipPlaying(int sound);
// Keeps a Standard MIDI File resource. Handle or -1.
int LoadMidiResource(const char* name, const char* type);
// Stops the tune started last, then plays this one once (1) or looped (3).
// -1 when it cannot start.
int StartMidiTune(int tune, int mode);
int StopMidiTune(int tune);
// 1 from StartMidiTune until PumpMessages notices the end; 0 after; -1 bad
// handle or no sound system.
int IsMidiTunePlaying(int tune);

// ---- Input -----------------------------------------------------------------

// DirectInput keyboard scan codes.
enum ScanCode : int {
  kKeyEscape = 0x01,
  kKey1 = 0x02, kKey2 = 0x03, kKey3 = 0x04, kKey4 = 0x05, kKey5 = 0x06,
  kKey6 = 0x07,
  kKeyR = 0x13,
  kKeyU = 0x16,
  kKeyLeftShift = 0x2A,
  kKeyRightShift = 0x36,
  kKeyPad7 = 0x47, kKeyPad8 = 0x48, kKeyPad9 = 0x49,
  kKeyPad4 = 0x4B, kKeyPad5 = 0x4C, kKeyPad6 = 0x4D,
  kKeyPad1 = 0x4F, kKeyPad2 = 0x50, kKeyPad3 = 0x51, kKeyPad0 = 0x52,
};

// 1 while the key is down, as of the messages processed last.
int IsKeyDown(int scan_code);
// Bit 0 left, bit 1 right, bit 2 middle, as of the messages processed last.
int ReadMouseButtons();

// ---- Clocks, waits and random numbers --------------------------------------

// Milliseconds since start-up, 32 bits, wrapping. The argument is unused.
uint32_t ReadMillisecondClock(int unused);
// Waits ms milliseconds, processing messages and sleeping 1 ms between
// readings; returns early once a quit has been requested.
int WaitMilliseconds(int ms);
// 0 to max inclusive, from the platform's own generator (seeded at start-up).
int RandomUpTo(int max);

// ---- The few Windows calls the game makes ----------------------------------

namespace plat {
struct EmbeddedResource;
}
using HRSRC = const plat::EmbeddedResource*;
using HGLOBAL = const void*;
using HMODULE = void*;

// The system tick count in milliseconds, 32 bits, wrapping.
uint32_t GetTickCount();
// The embedded resource of that name and type; nullptr when absent.
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL memory);
uint32_t SizeofResource(HMODULE module, HRSRC resource);

// ---- The C runtime's generator, with the range the game was written for ----

namespace crt {
constexpr int kRandMax = 32767;
void srand(unsigned int seed);
int rand();  // 0 to kRandMax
}  // namespace crt
