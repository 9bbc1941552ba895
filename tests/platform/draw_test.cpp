// Drawing on the back buffer and on images: the edges, clipping and key-colour
// rules the battle screen and the transitions rely on.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform.h"
#include "surface.h"

namespace {

// Draws through the public calls and then reads the pixels straight out of the back buffer or an
// image, comparing all 640 x 480 of them, so a stray pixel outside the shape fails as surely as a
// missing one inside it. The fixture starts each test from a plain blue back buffer with magenta
// as the key, and its TearDown shuts the platform down. Key colour, draw target and images are
// global platform state, so the table tests call SetUp again for each row. Expected pictures are
// functions of x and y, written independently of the drawing code.
constexpr int kW = 640;
constexpr int kH = 480;
constexpr uint16_t kBackground = plat::Rgb565(0, 0, 128);
constexpr uint16_t kPaint = plat::Rgb565(255, 255, 0);
constexpr uint16_t kMagenta = plat::Rgb565(255, 0, 255);

using Predicate = std::function<bool(int x, int y)>;

// The image of keyed runs: 40 x 30, uneven runs between key pixels, some rows
// starting or ending keyed, row 0 all key, row 1 with no key at all.
constexpr int kRunsW = 40;
constexpr int kRunsH = 30;
// The remainders give short runs that repeat every seven columns. In row 2 the test is (x * x + 6)
// % 7 < 3: columns 0 to 6 give 6, 0, 3, 1, 1, 3, 0, so 1, 3, 4 and 6 are keyed, with single and
// double key pixels side by side.
bool KeyedAt(int x, int y) {
  if (y == 0) return true;
  if (y == 1) return false;
  return (x * x + 3 * y) % 7 < 3;
}

class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key colour has to be set before a test makes its images, because an image keeps the key
    // that was current at its creation. Calling SetUp again in mid-test resets key, target and
    // background, but leaves the images made so far alive until TearDown.
    SetKeyColour(255, 0, 255);
    SetDrawTarget(kBackBuffer);
    Back().pixels.assign(static_cast<size_t>(kW) * kH, kBackground);
  }
  void TearDown() override { ShutdownPlatform(); }  // frees the images

  static plat::Surface& Back() { return plat::BackBuffer(); }

  // A w x h image whose every pixel tells its position (never magenta).
  static int PatternImage(int w, int h) {
    int handle = CreateBlankImage(w, h);
    plat::Surface* s = plat::FindImage(handle);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s->Row(y)[x] = Pattern(x, y);
    }
    return handle;
  }
  // The values stay clear of the special colours for any position on the screen: the largest, at
  // (639, 479), is 2048 + 4473 + 1437 = 7958, below magenta and the paint, and the smallest,
  // 0x0800, is above both black and the background blue.
  static uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(0x0800 + x * 7 + y * 3); }
  static int RunsImage() {
    int handle = PatternImage(kRunsW, kRunsH);
    plat::Surface* s = plat::FindImage(handle);
    for (int y = 0; y < kRunsH; ++y) {
      for (int x = 0; x < kRunsW; ++x) {
        if (KeyedAt(x, y)) s->Row(y)[x] = kMagenta;
      }
    }
    return handle;
  }

  // "(x, y): got ..." for the first pixel where the back buffer is not
  // expected(x, y), or "" when all match.
  static std::string FirstMismatch(const std::function<uint16_t(int, int)>& expected) {
    // The scan goes row by row and stops at the first difference. Returning text instead of a bool
    // lets EXPECT_EQ against "" print the place and both colours.
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        uint16_t want = expected(x, y);
        uint16_t got = Back().Row(y)[x];
        if (got != want) {
          // Formatted in place: g++ 12 at -O3 warns falsely (-Wrestrict)
          // on a literal + std::string chain.
          char where[64];
          std::snprintf(where, sizeof where, "(%d, %d): got %u want %u", x, y, unsigned{got},
                        unsigned{want});
          return where;
        }
      }
    }
    return "";
  }
  static std::string PaintedExactly(const Predicate& painted) {
    return FirstMismatch([&](int x, int y) { return painted(x, y) ? kPaint : kBackground; });
  }
};

// Corners are half open: x2 and y2 are one past the last painted column and row, so 10 to 15
// paints columns 10 to 14. With filled 0, just the one-pixel border is painted.
struct RectCase {
  const char* name;
  int x1, y1, x2, y2, filled;
  Predicate painted;
};

// Both ends count here, unlike the rectangle's corners, so an expected range ends at x2 - 1. A
// range whose end lies before its start, such as 0 to -1, holds nothing.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

TEST_F(Draw, RectanglesCoverExactlyTheirColumnsAndRows) {
  // Clipping must not move a border to the screen's edge. From (-5, -5) to (3, 2) the left column
  // and the top row are off the screen, so what remains is column 2 and row 1, meeting at (2, 1).
  // Equal corners in either direction paint nothing and still return 0.
  const RectCase cases[] = {
      {"filled", 10, 20, 15, 23, 1, [](int x, int y) { return In(x, 10, 14) && In(y, 20, 22); }},
      {"border", 10, 20, 15, 23, 0,
       [](int x, int y) {
         return In(x, 10, 14) && In(y, 20, 22) && (x == 10 || x == 14 || y == 20 || y == 22);
       }},
      {"zero width filled", 30, 30, 30, 40, 1, [](int, int) { return false; }},
      {"zero width border", 30, 30, 30, 40, 0, [](int, int) { return false; }},
      {"zero height", 30, 30, 40, 30, 1, [](int, int) { return false; }},
      {"one column border", 30, 30, 31, 34, 0, [](int x, int y) { return x == 30 && In(y, 30, 33); }},
      {"clipped at the top left", -5, -5, 3, 2, 1,
       [](int x, int y) { return In(x, 0, 2) && In(y, 0, 1); }},
      {"border clipped at the top left", -5, -5, 3, 2, 0,
       [](int x, int y) { return (y == 1 && In(x, 0, 2)) || (x == 2 && In(y, 0, 1)); }},
      {"clipped at the bottom right", 635, 475, 700, 500, 1,
       [](int x, int y) { return x >= 635 && y >= 475; }},
      {"border past the bottom right", 635, 475, 700, 500, 0,
       [](int x, int y) { return (x == 635 && y >= 475) || (y == 475 && x >= 635); }},
      {"whole screen and more", -100, -100, 1000, 1000, 1, [](int, int) { return true; }},
      {"player's bar full", 89, 6, 89 + 390, 25, 1,
       [](int x, int y) { return In(x, 89, 478) && In(y, 6, 24); }},
      {"opponent's frame border", 88, 40, 480, 61, 0,
       [](int x, int y) {
         return In(x, 88, 479) && In(y, 40, 60) && (x == 88 || x == 479 || y == 40 || y == 60);
       }},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh background for each row; otherwise the shapes of the rows before would show up as
    // mismatches.
    SetUp();
    EXPECT_EQ(DrawRectangle(c.x1, c.y1, c.x2, c.y2, kPaint, c.filled), 0);
    EXPECT_EQ(PaintedExactly(c.painted), "");
  }
}

TEST_F(Draw, PackColourGivesRgb565) {
  EXPECT_EQ(PackColour(255, 0, 255), 0xF81Fu);
  EXPECT_EQ(PackColour(255, 255, 255), 0xFFFFu);
  EXPECT_EQ(PackColour(0, 0, 0), 0u);
  // 8, 4 and 8 are the smallest values that survive the packing: red and blue lose three low bits
  // and green two, leaving 1 << 11 | 1 << 5 | 1 = 0x0821. One less in each channel packs to 0.
  EXPECT_EQ(PackColour(8, 4, 8), 0x0821u);
  EXPECT_EQ(PackColour(7, 3, 7), 0u);
  EXPECT_EQ(PackColour(255, 192, 192), 0xFE18u);
}

// The visible ranges include both ends. For the fourth icon, source columns 189 to 251 are asked
// for but the image ends at 249, so 61 columns show, at 294 to 354. A source starting at -3 drops
// its first three columns without shifting the rest: drawing at 100 begins at 103.
struct PartCase {
  const char* name;
  int x, y, sx, sy, w, h;
  // Where the back buffer shows the image: screen x, y to source x, y.
  int first_x, last_x, first_y, last_y;
};

TEST_F(Draw, ImagePartsAreClippedToTheScreenAndToTheImage) {
  // Image 250 x 62, like the power icons.
  const PartCase cases[] = {
      {"inside", 100, 100, 0, 0, 63, 60, 100, 162, 100, 159},
      {"fourth icon: two columns past the image", 294, 381, 189, 0, 63, 60, 294, 354, 381, 440},
      {"negative position", -10, -7, 0, 0, 63, 60, 0, 52, 0, 52},
      {"past the right and bottom", 630, 470, 0, 0, 63, 60, 630, 639, 470, 479},
      {"source starts left of and above the image", 100, 100, -3, -2, 10, 10, 103, 109, 102, 109},
      {"source below the image", 100, 100, 0, 60, 63, 60, 100, 162, 100, 101},
      {"source wholly outside", 100, 100, 250, 0, 63, 60, 0, -1, 0, -1},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int image = PatternImage(250, 62);
    EXPECT_EQ(DrawImagePart(c.x, c.y, c.sx, c.sy, c.w, c.h, image, 0, 0), 0);
    EXPECT_EQ(FirstMismatch([&](int x, int y) {
                if (In(x, c.first_x, c.last_x) && In(y, c.first_y, c.last_y)) {
                  // Maps the screen pixel back to its source pixel. Drawn at x = -10 from source
                  // column 0, screen column 0 must show source column 10, which catches clipping
                  // that forgets to advance the source.
                  return Pattern(x - c.x + c.sx, y - c.y + c.sy);
                }
                return kBackground;
              }),
              "");
  }
}

TEST_F(Draw, TransparentDrawingSkipsTheKeyColourOfTheImagesCreation) {
  int keyed = PatternImage(20, 20);
  plat::Surface* s = plat::FindImage(keyed);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // A chequerboard makes each run one pixel long, so both kinds of pixel begin and end runs
      // all over the image.
      if ((x + y) % 2 == 0) s->Row(y)[x] = kMagenta;
    }
  }
  // A later key colour does not change the image made before it.
  SetKeyColour(0, 255, 0);
  EXPECT_EQ(DrawImage(0, 0, keyed, 1), 0);
  EXPECT_EQ(FirstMismatch([](int x, int y) {
              if (x >= 20 || y >= 20) return kBackground;
              return (x + y) % 2 == 0 ? kBackground : Pattern(x, y);
            }),
            "");
  // Opaque drawing paints the key colour like any other.
  EXPECT_EQ(DrawImagePart(100, 0, 0, 0, 20, 20, keyed, 0, 0), 0);
  EXPECT_EQ(Back().Row(0)[100], kMagenta);
  // An image made now keys green, and shows its magenta.
  int green_keyed = CreateBlankImage(2, 1);
  plat::Surface* g = plat::FindImage(green_keyed);
  g->Row(0)[0] = kMagenta;
  g->Row(0)[1] = plat::Rgb565(0, 255, 0);
  DrawImage(200, 0, green_keyed, 1);
  EXPECT_EQ(Back().Row(0)[200], kMagenta);
  // Green is still the current key when this image is made, so its green pixel is skipped and the
  // background shows through, while the magenta beside it is painted.
  EXPECT_EQ(Back().Row(0)[201], kBackground);
}

struct KeyedCase {
  const char* name;
  int x, y, sx, sy, w, h;
};

const KeyedCase kKeyedCases[] = {
    {"whole", 10, 10, 0, 0, kRunsW, kRunsH},
    {"source rectangle cutting through runs", 100, 50, 3, 2, 17, 11},
    {"one column", 100, 50, 13, 0, 1, kRunsH},
    {"negative position", -7, -5, 0, 0, kRunsW, kRunsH},
    {"negative position, part", -3, -4, 5, 6, 20, 20},
    {"source starts left of and above the image", 200, 200, -4, -3, 30, 20},
    {"past the right and bottom", 625, 470, 0, 0, kRunsW, kRunsH},
    {"past the right, source cut", 630, 100, 9, 4, 25, 10},
    {"source wholly outside", 100, 100, kRunsW, 0, 10, 10},
    {"empty", 100, 100, 0, 0, 0, 10},
};

// What a keyed draw of `image` must leave on a back buffer of kBackground:
// every source pixel inside the image, the rectangle and the screen that is
// not the key colour, and the background everywhere else.
std::function<uint16_t(int, int)> KeyedDrawOf(int image, const KeyedCase& c) {
  // The returned function keeps the pointer and reads the pixels when it is called, so it follows
  // later changes to the image, and the image must still exist then. The case is copied, so it may
  // go out of scope.
  const plat::Surface* s = plat::FindImage(image);
  return [s, c](int x, int y) {
    const int u = x - c.x;
    const int v = y - c.y;
    const int sx = c.sx + u;
    const int sy = c.sy + v;
    if (u < 0 || u >= c.w || v < 0 || v >= c.h) return kBackground;
    // Must come before the pixel is read: with a source start of (-4, -3) the rectangle's first
    // columns and rows map to negative indices. Drawn at (200, 200), the first pixel that can show
    // is (204, 203).
    if (sx < 0 || sx >= s->width || sy < 0 || sy >= s->height) return kBackground;
    const uint16_t p = s->Row(sy)[sx];
    return p == s->key ? kBackground : p;
  };
}

TEST_F(Draw, KeyedPartsCopyExactlyTheirPixelsOtherThanTheKey) {
  for (const KeyedCase& c : kKeyedCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int image = RunsImage();
    EXPECT_EQ(DrawImagePart(c.x, c.y, c.sx, c.sy, c.w, c.h, image, 1, 0), 0);
    EXPECT_EQ(FirstMismatch(KeyedDrawOf(image, c)), "");
  }
}

// Keyed drawing after the image's pixels changed shows the new pixels, key
// and not key, however they were changed.
TEST_F(Draw, KeyedDrawingFollowsChangesToTheImage) {
  // One way of changing an image's pixels. Those that make the image the draw target set the back
  // buffer again before they return.
  struct Change {
    const char* name;
    std::function<void(int image)> apply;
  };
  const Change changes[] = {
      {"captured into",
       [](int image) {
         for (int y = 0; y < kRunsH; ++y) {
           for (int x = 0; x < kRunsW; ++x) {
             // Pattern is shifted by one column, so the pixels that are not key differ from the
             // image's old ones too, and the key pixels fall in other places.
             Back().Row(y)[x] = (x + 2 * y) % 5 == 0 ? kMagenta : Pattern(x + 1, y);
           }
         }
         // A fatal assertion inside the lambda leaves just the lambda; the test itself goes on to
         // the check that the pixels changed.
         ASSERT_EQ(CaptureTargetToImage(0, 0, kRunsW, kRunsH, image, 1), 0);
       }},
      {"rectangles drawn into",
       [](int image) {
         ASSERT_EQ(SetDrawTarget(image), 0);
         DrawRectangle(5, 5, 25, 20, kPaint, 1);    // keyed pixels become paint
         DrawRectangle(0, 1, 40, 3, kMagenta, 1);   // and others the key
         SetDrawTarget(kBackBuffer);
       }},
      {"text drawn into",
       [](int image) {
         ASSERT_EQ(SetDrawTarget(image), 0);
         // Fills the image with the key first, so the glyphs are all that a keyed draw can show
         // afterwards.
         DrawRectangle(0, 0, kRunsW, kRunsH, kMagenta, 1);
         SetTextSize(20);
         ASSERT_EQ(DrawTextAt(2, 2, "AB", kPaint, 0), 0);
         SetDrawTarget(kBackBuffer);
       }},
      {"an image drawn into",
       [](int image) {
         int pattern = PatternImage(30, 10);
         ASSERT_EQ(SetDrawTarget(image), 0);
         DrawImage(-10, 5, pattern, 0);
         SetDrawTarget(kBackBuffer);
       }},
      {"drawn into itself",
       [](int image) {
         ASSERT_EQ(SetDrawTarget(image), 0);
         // Source and target are the same image and the two rectangles overlap. The test doesn't
         // fix what the result must be, just that a later keyed draw shows whatever pixels are
         // then in the image.
         DrawImagePart(3, 2, 0, 1, 20, 20, image, 1, 0);
         SetDrawTarget(kBackBuffer);
       }},
  };
  const KeyedCase before{"before", 0, 0, 0, 0, kRunsW, kRunsH};
  const KeyedCase after{"after", -5, 100, 2, 1, 35, 29};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    SetUp();
    int image = RunsImage();
    const std::vector<uint16_t> original = plat::FindImage(image)->pixels;
    // This draw has to come before the change: without it the test could not notice drawing that
    // goes by something remembered from the old pixels.
    DrawImagePart(before.x, before.y, before.sx, before.sy, before.w, before.h, image, 1, 0);
    ASSERT_EQ(FirstMismatch(KeyedDrawOf(image, before)), "");
    change.apply(image);
    // Guards the test itself, since a change that left the pixels as they were would let the final
    // comparison pass without proving anything.
    ASSERT_NE(plat::FindImage(image)->pixels, original);
    // Wipes the first draw, and whatever a change wrote to the back buffer, before the second draw
    // goes to another place with another source rectangle.
    SetUp();
    DrawImagePart(after.x, after.y, after.sx, after.sy, after.w, after.h, image, 1, 0);
    EXPECT_EQ(FirstMismatch(KeyedDrawOf(image, after)), "");
  }
}

TEST_F(Draw, InvalidHandlesDrawNothing) {
  int image = PatternImage(10, 10);
  // The handle after the newest image has not been given out yet, and the two extremes would
  // overflow careless index arithmetic. 0 and -1 are refused as targets too, so neither can stand
  // for the back buffer.
  for (int handle : {-1, 0, image + 1, 99999, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(DrawImage(0, 0, handle, 0), -1);
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 10, 10, handle, 1, 0), -1);
    EXPECT_EQ(CaptureTargetToImage(0, 0, 640, 480, handle, 1), -1);
    EXPECT_EQ(SetDrawTarget(handle), -1);
  }
  EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 10, 10, image, 0, 1), -1);  // mirrored: not offered
  EXPECT_EQ(PaintedExactly([](int, int) { return false; }), "");
  // A failed SetDrawTarget keeps the back buffer.
  DrawRectangle(0, 0, 1, 1, kPaint, 1);
  EXPECT_EQ(Back().Row(0)[0], kPaint);
}

TEST_F(Draw, ImagesAsTargetsAndTheClear) {
  int image = CreateBlankImage(64, 48);
  ASSERT_NE(image, -1);
  ASSERT_EQ(SetDrawTarget(image), 0);
  // Clipped to the image's 64 x 48, not to the screen: drawn back at (5, 5) it fills columns 5 to
  // 68 and rows 5 to 52.
  DrawRectangle(-10, -10, 100, 100, kPaint, 1);
  SetDrawTarget(kBackBuffer);
  EXPECT_EQ(PaintedExactly([](int, int) { return false; }), "");
  DrawImage(5, 5, image, 0);
  EXPECT_EQ(PaintedExactly([](int x, int y) { return In(x, 5, 68) && In(y, 5, 52); }), "");
  ClearDrawTarget();
  EXPECT_EQ(FirstMismatch([](int, int) { return uint16_t{0}; }), "");
}

// The clear is carried out when something first looks at the target, unless
// an opaque picture covers all of it first: either way the frame is as if
// the clear had filled it at once.
struct ClearCase {
  const char* what;
  std::function<void(int screen_image)> draw;
  Predicate from_image;  // where the picture shows; black elsewhere
};

// GoogleTest finds this overload by argument type and prints the case's name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.what; }

class ClearThenDraw : public Draw, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearThenDraw, LeavesBlackWhereNothingWasDrawn) {
  const int screen = PatternImage(kW, kH);
  // Nothing may look at the back buffer between this clear and the draw under test, or the clear
  // would already be carried out and a draw that takes its place would not be tried.
  ClearDrawTarget();
  GetParam().draw(screen);
  EXPECT_EQ(FirstMismatch([&](int x, int y) {
              return GetParam().from_image(x, y) ? Pattern(x, y) : uint16_t{0};
            }),
            "");
}

// The pictures one column or one row short are the near misses: they must not count as covering
// the target, or the old background would stay in the strip they leave. The keyed one has the full
// size but a hole at (9, 7).
INSTANTIATE_TEST_SUITE_P(
    Table, ClearThenDraw,
    ::testing::Values(
        ClearCase{"nothing", [](int) {}, [](int, int) { return false; }},
        ClearCase{"the whole screen, opaque", [](int image) { DrawImage(0, 0, image, 0); },
                  [](int, int) { return true; }},
        ClearCase{"the whole screen, keyed",
                  [](int image) {
                    plat::FindImage(image)->Row(7)[9] = kMagenta;
                    DrawImage(0, 0, image, 1);
                  },
                  [](int x, int y) { return !(x == 9 && y == 7); }},
        ClearCase{"one column short", [](int image) { DrawImagePart(0, 0, 0, 0, kW - 1, kH, image, 0, 0); },
                  [](int x, int) { return x < kW - 1; }},
        ClearCase{"one row short at the top",
                  [](int image) { DrawImagePart(0, 1, 0, 1, kW, kH - 1, image, 0, 0); },
                  [](int, int y) { return y > 0; }},
        ClearCase{"a rectangle, then the screen over it",
                  [](int image) {
                    DrawRectangle(0, 0, 10, 10, kPaint, 1);
                    DrawImage(0, 0, image, 0);
                  },
                  [](int, int) { return true; }},
        ClearCase{"the screen, then a clear again",
                  [](int image) {
                    DrawImage(0, 0, image, 0);
                    ClearDrawTarget();
                  },
                  [](int, int) { return false; }}));

// An image cleared while it was the target draws black, keyed or not.
TEST_F(Draw, AClearedImageDrawsBlack) {
  const int image = PatternImage(64, 48);
  ASSERT_EQ(SetDrawTarget(image), 0);
  ClearDrawTarget();
  // The target changes while the clear may still be waiting, so the clear must stay with the image
  // and not pass to the back buffer. Black is not the key, so even the keyed draw paints it.
  SetDrawTarget(kBackBuffer);
  DrawImage(0, 0, image, 1);
  EXPECT_EQ(FirstMismatch([](int x, int y) { return x < 64 && y < 48 ? uint16_t{0} : kBackground; }),
            "");
}

TEST_F(Draw, CaptureCopiesTheTargetRectangleToTheSamePlace) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) Back().Row(y)[x] = Pattern(x, y);
  }
  int whole = CreateBlankImage(640, 480);
  EXPECT_EQ(CaptureTargetToImage(0, 0, 640, 480, whole, 1), 0);
  EXPECT_EQ(plat::FindImage(whole)->pixels, Back().pixels);

  int part = CreateBlankImage(640, 480);
  // The last two numbers are corners, not sizes: columns 10 to 29 and rows 20 to 24 are copied, to
  // the same position in the image. The rest keeps the black of a new image.
  EXPECT_EQ(CaptureTargetToImage(10, 20, 30, 25, part, 1), 0);
  const plat::Surface* p = plat::FindImage(part);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint16_t want = In(x, 10, 29) && In(y, 20, 24) ? Pattern(x, y) : uint16_t{0};
      ASSERT_EQ(p->Row(y)[x], want) << x << ", " << y;
    }
  }
  EXPECT_EQ(CaptureTargetToImage(0, 0, 640, 480, part, 0), -1);
  // Captured, the picture draws back unchanged.
  Back().pixels.assign(Back().pixels.size(), 0);
  DrawImage(0, 0, whole, 0);
  EXPECT_EQ(FirstMismatch([](int x, int y) { return Pattern(x, y); }), "");
}

TEST_F(Draw, ShutdownFreesEveryImage) {
  int a = CreateBlankImage(8, 8);
  int b = CreateBlankImage(640, 480);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, a);
  // Shutting down while an image is the target must bring the back buffer back as target, or
  // drawing would go on into a freed image. The fixture then shuts down a second time, which must
  // do no harm.
  SetDrawTarget(b);
  ShutdownPlatform();
  EXPECT_EQ(plat::FindImage(a), nullptr);
  EXPECT_EQ(plat::FindImage(b), nullptr);
  EXPECT_EQ(&plat::DrawTarget(), &plat::BackBuffer());
  EXPECT_EQ(CreateBlankImage(0, 10), -1);
  EXPECT_EQ(CreateBlankImage(10, -1), -1);
}

}  // namespace
