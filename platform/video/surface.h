// Pixel storage shared by the drawing, text and image code: the back buffer
// and every image are RGB565 surfaces with the key colour of their creation.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// A run of pixels other than the key colour in one row: columns [begin, end).
struct KeyRun {
  uint16_t begin, end;
};

// Every row's runs, so that keyed drawing copies the runs and skips the rest
// without looking at it. Built on an image's first keyed draw and rebuilt
// after its pixels change; an image's pixels change only while it is the
// draw target and when a capture copies into it, and both mark them stale.
// Whoever else writes an image's pixels must set `current` to false.
struct KeyRuns {
  bool current = false;
  std::vector<uint32_t> row_first;  // row y's runs: [row_first[y], row_first[y + 1])
  std::vector<KeyRun> runs;         // left to right within each row
};

struct Surface {
  int width = 0;
  int height = 0;
  uint16_t key = 0xF81F;  // magenta unless SetKeyColour said otherwise
  std::vector<uint16_t> pixels;
  KeyRuns key_runs;
  // A clear not yet carried out: most frames are cleared and then covered by
  // an opaque full-screen picture, so the fill waits for the first reader
  // (see Settle) and is dropped when that reader overwrites everything.
  bool clear_pending = false;

  uint16_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint16_t* Row(int y) const {
    return pixels.data() + static_cast<size_t>(y) * width;
  }
};

constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) |
                               ((b & 0xF8) >> 3));
}

// Carries out a pending clear. Every accessor below settles the surface it
// hands out, so its pixels are always as drawn.
void Settle(Surface& s);

Surface& BackBuffer();
// The current draw target (the back buffer unless SetDrawTarget chose an image).
Surface& DrawTarget();
// The draw target with a clear possibly still pending: only for ClearDrawTarget
// and for a write that covers every pixel opaquely (which drops the clear).
Surface& DrawTargetAsIs();
// The image behind a handle, or nullptr for -1 and unknown handles.
Surface* FindImage(int handle);
// The key colour new images take.
uint16_t CurrentKeyColour();

}  // namespace plat
