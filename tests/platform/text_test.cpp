// The default font: Shift-JIS decoding, the Japanese substitute face, where
// the glyph pixels of a line land, widths, clipping, and that drawing a
// frame's texts allocates nothing once their glyphs are cached.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "font_face.h"
#include "font_select.h"
#include "headless.h"
#include "platform.h"
#include "sjis_decode.h"
#include "surface.h"

// ---- Counting allocations ---------------------------------------------------
// Every heap allocation of the program while `counting` is set. Without a
// sanitizer that owns the allocator, malloc itself is replaced, which also
// sees FreeType's and fontconfig's allocations; with one, operator new is.

namespace {
long allocations = 0;
bool counting = false;
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// These pair new with malloc and delete with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* malloc(size_t n) noexcept {
  if (counting) ++allocations;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
  if (counting) ++allocations;
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept {
  if (counting) ++allocations;
  return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
}
#endif

namespace {

// Allocations made by `work`.
template <typename Work>
long CountAllocations(Work work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

// ---- Texts and pictures -----------------------------------------------------

// The CP932 bytes of a UTF-8 text, as the game's compiler makes them.
std::string Sjis(const char* utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  size_t in_left = in.size();
  size_t out_left = out.size();
  const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - out_left);
  return out;
}

int Width(const std::string& text) {
  return MeasureTextWidth(text.c_str(), static_cast<int>(text.size()), 0);
}

constexpr uint16_t kPaper = plat::Rgb565(0, 64, 128);

plat::Surface& Screen() { return plat::BackBuffer(); }

void ClearScreen() { std::fill(Screen().pixels.begin(), Screen().pixels.end(), kPaper); }

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  int ink = 0;    // pixels of the text's colour
  int other = 0;  // pixels neither paper nor the text's colour
};

Box InkBox(uint16_t colour) {
  Box box;
  const plat::Surface& s = Screen();
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint16_t p = s.Row(y)[x];
      if (p == kPaper) continue;
      if (p != colour) {
        ++box.other;
        continue;
      }
      ++box.ink;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

int InkIn(uint16_t colour, int x1, int y1, int x2, int y2) {  // right/bottom exclusive
  int ink = 0;
  for (int y = std::max(0, y1); y < std::min(Screen().height, y2); ++y) {
    for (int x = std::max(0, x1); x < std::min(Screen().width, x2); ++x) {
      ink += Screen().Row(y)[x] == colour;
    }
  }
  return ink;
}

class Text : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SetTextFace(Sjis("ＭＳ 明朝").c_str(), 1), 0);
  }
  void SetUp() override {
    ASSERT_EQ(Screen().width, 640);
    ASSERT_EQ(Screen().height, 480);
    ClearScreen();
  }
};

// ---- Decoding ---------------------------------------------------------------

struct DecodeCase {
  std::vector<unsigned char> bytes;  // without the NUL the decoder stops at
  char32_t code;
  int taken;
};

TEST(SjisDecode, WindowsCodePage932) {
  ASSERT_TRUE(plat::InitSjisTables());
  const DecodeCase cases[] = {
      {{0x81, 0x40}, 0x3000, 2},  // ideographic space
      {{0x82, 0x4F}, 0xFF10, 2},  // ０
      {{0x82, 0x60}, 0xFF21, 2},  // Ａ
      {{0x81, 0x7E}, 0x00D7, 2},  // ×
      {{0x81, 0x81}, 0xFF1D, 2},  // ＝
      {{0x81, 0x7C}, 0xFF0D, 2},  // －, as Windows' code page has it
      {{0x81, 0x60}, 0xFF5E, 2},  // ～, Windows' full-width tilde
      {{0x83, 0x4E}, 0x30AF, 2},  // ク: a second byte below 0x7F
      {{0x90, 0xB9}, 0x8056, 2},  // 聖
      {{0x87, 0x40}, 0x2460, 2},  // ①, an NEC row of Windows only
      {{0xB1}, 0xFF71, 1},        // half-width ｱ
      {{'z'}, U'z', 1},
      {{0x85, 0x40}, 0, 2},  // an empty row: one invalid pair
      {{0x81, 0x20}, 0, 1},  // no trail byte: the lead alone is invalid
      {{0x81, 0x7F}, 0, 1},
      {{0xA0}, 0, 1},
      {{0xFD}, 0, 1},
      {{0x83}, 0, 0},  // a lead byte at the NUL ends the text
      {{}, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    std::vector<unsigned char> text = c.bytes;
    text.push_back(0);
    const plat::SjisChar got = plat::DecodeSjis(text.data(), 1 << 30);
    EXPECT_EQ(got.code, c.code) << "first byte " << std::hex << int(text[0]);
    EXPECT_EQ(got.bytes, c.taken) << "first byte " << std::hex << int(text[0]);
  }
}

TEST(SjisDecode, NeverReadsPastTheNulOrTheLength) {
  // Heap blocks of exactly these bytes, so the address sanitizer sees any
  // read beyond them.
  auto lead_then_nul = std::make_unique<unsigned char[]>(2);
  lead_then_nul[0] = 0x83;
  lead_then_nul[1] = 0;
  EXPECT_EQ(plat::DecodeSjis(lead_then_nul.get(), 1 << 30).bytes, 0);
  auto lone_lead = std::make_unique<unsigned char[]>(1);
  lone_lead[0] = 0x83;
  EXPECT_EQ(plat::DecodeSjis(lone_lead.get(), 1).bytes, 0);
  EXPECT_EQ(MeasureTextWidth(reinterpret_cast<const char*>(lone_lead.get()), 1, 0), 0);
  EXPECT_EQ(
      DrawTextAt(0, 0, reinterpret_cast<const char*>(lead_then_nul.get()), 0xFFFF, 0), 0);
  EXPECT_EQ(plat::SjisToUtf8("\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"), "ＭＳ 明朝");
}

// ---- The face -------------------------------------------------------------

TEST_F(Text, MissingFaceIsReplacedByAFixedPitchMincho) {
  const plat::FontChoice& font = plat::ChosenTextFont();
  EXPECT_NE(font.file, "");
  // The machine's set-up installs IPA Mincho for this; its fixed-pitch face
  // matches the Windows one in metrics.
  EXPECT_EQ(font.family, "IPAMincho");
  SetTextSize(32);
  EXPECT_EQ(Width(Sjis("ク")), 32);   // full width: one em, the cell height
  EXPECT_EQ(Width(Sjis("zev")), 48);  // half width
  SetTextSize(20);
  EXPECT_EQ(Width(Sjis("聖なる力")), 80);
}

TEST_F(Text, MetricsKeepTheLineInItsCell) {
  plat::FontFace face;
  ASSERT_TRUE(face.Open(plat::ChosenTextFont().file, plat::ChosenTextFont().index));
  for (int size : {20, 24, 32}) {
    plat::GlyphCache* glyphs = face.AtSize(size);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->pixels_per_em(), size);
    EXPECT_GT(glyphs->ascender(), size * 8 / 10);
    EXPECT_LT(glyphs->ascender(), size);
  }
}

TEST(FontFace, UnreadableFileGivesNoGlyphs) {
  plat::FontFace face;
  EXPECT_FALSE(face.Open("/nonexistent/font.ttf", 0));
  EXPECT_EQ(face.AtSize(32), nullptr);
  plat::GlyphCache none(nullptr, 32);
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.Get(U'A').advance, 0);
}

// ---- Where the pixels land -------------------------------------------------

struct LineCase {
  const char* text;  // UTF-8 here, drawn as CP932
  int size, x, y;
  int r, g, b;
};

TEST_F(Text, GlyphPixelsFillTheLinesCellAndNothingElse) {
  const LineCase cases[] = {
      {"クリックしたらゲーム開始", 32, 128, 320, 0, 0, 0},
      {"聖なる力", 20, 222, 247, 255, 255, 255},
      {"zevの攻撃！", 20, 222, 85, 255, 255, 255},
      {"+120", 24, 222, 110, 255, 255, 0},
      {"ピン子", 20, 5, 35, 255, 192, 192},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    ClearScreen();
    const std::string text = Sjis(c.text);
    const uint16_t colour = static_cast<uint16_t>(PackColour(c.r, c.g, c.b));
    ASSERT_EQ(SetTextSize(c.size), 0);
    const int width = Width(text);
    ASSERT_EQ(DrawTextAt(c.x, c.y, text.c_str(), colour, 0), 0);
    const Box box = InkBox(colour);
    EXPECT_EQ(box.other, 0) << "no anti-aliased or stray pixels";
    EXPECT_GE(box.left, c.x);
    EXPECT_LT(box.right, c.x + width);
    EXPECT_GE(box.top, c.y);
    EXPECT_LT(box.bottom, c.y + c.size);
    // The glyphs are as big as the size says: they span most of the cell.
    EXPECT_LE(box.top, c.y + c.size / 4);
    EXPECT_GE(box.bottom, c.y + c.size * 3 / 4 - 1);
    EXPECT_LE(box.left, c.x + c.size / 4);
    EXPECT_GE(box.right, c.x + width - c.size / 2);
  }
}

TEST_F(Text, EveryCharacterOfTheTitleLineIsInked) {
  SetTextSize(32);
  const std::string text = Sjis("クリックしたらゲーム開始");
  ASSERT_EQ(Width(text), 12 * 32);  // centred on the screen from x = 128
  DrawTextAt(128, 320, text.c_str(), PackColour(0, 0, 0), 0);
  for (int i = 0; i < 12; ++i) {
    const int ink = InkIn(0, 128 + 32 * i, 320, 128 + 32 * (i + 1), 352);
    EXPECT_GT(ink, 20) << "character " << i;
    EXPECT_LT(ink, 32 * 32 / 2) << "character " << i;
  }
}

TEST_F(Text, DrawsIntoTheDrawTarget) {
  // Whatever the target is now, the text goes there and uses its width.
  plat::Surface& target = plat::DrawTarget();
  ASSERT_EQ(&target, &Screen());
  SetTextSize(20);
  DrawTextAt(0, 0, Sjis("聖").c_str(), 0xFFFF, 0);
  EXPECT_GT(InkIn(0xFFFF, 0, 0, 20, 20), 0);
}

TEST_F(Text, EmptyTextDrawsNothingAndMeasuresZero) {
  SetTextSize(32);
  EXPECT_EQ(DrawTextAt(100, 100, "", 0xFFFF, 0), 0);
  EXPECT_EQ(MeasureTextWidth("", 0, 0), 0);
  EXPECT_EQ(MeasureTextWidth("abc", 0, 0), 0);
  EXPECT_EQ(MeasureTextWidth("abc", -5, 0), 0);
  EXPECT_EQ(MeasureTextWidth(nullptr, 3, 0), 0);
  EXPECT_EQ(DrawTextAt(100, 100, nullptr, 0xFFFF, 0), -1);
  EXPECT_EQ(InkBox(0xFFFF).ink, 0);
}

// ---- Widths -------------------------------------------------------------------

TEST_F(Text, WidthGrowsWithTheTextAndTheSize) {
  const std::string line = Sjis("クリックしたらゲーム開始");
  int previous_size_width = 0;
  for (int size : {20, 24, 32}) {
    SetTextSize(size);
    int previous = 0;
    for (size_t bytes = 2; bytes <= line.size(); bytes += 2) {
      const int w = MeasureTextWidth(line.c_str(), static_cast<int>(bytes), 0);
      EXPECT_GT(w, previous) << bytes << " bytes at " << size;
      previous = w;
    }
    EXPECT_GT(previous, previous_size_width);
    previous_size_width = previous;
  }
}

TEST_F(Text, WidthCountsOnlyWholeCharactersWithinTheLengthAndTheNul) {
  SetTextSize(24);
  const std::string ku = Sjis("ク");
  const std::string kuri = Sjis("クリ");
  EXPECT_EQ(MeasureTextWidth(kuri.c_str(), 3, 0), Width(ku)) << "cut inside リ";
  EXPECT_EQ(MeasureTextWidth(kuri.c_str(), 1, 0), 0);
  EXPECT_EQ(MeasureTextWidth(kuri.c_str(), 1000, 0), Width(kuri)) << "stops at the NUL";
}

TEST_F(Text, InvalidBytesDrawNothingInTheirPlace) {
  SetTextSize(24);
  const std::string ku = Sjis("ク");
  const std::string with_bad_pair = "\x85\x40" + ku;  // an empty row of the code page
  const std::string with_bad_byte = "\xA0" + ku + "\xFD";
  const std::string cut_lead = ku + "\x83";  // the last lead byte lost its trail
  for (const std::string& text : {with_bad_pair, with_bad_byte, cut_lead}) {
    ClearScreen();
    EXPECT_EQ(Width(text), Width(ku));
    DrawTextAt(10, 10, text.c_str(), 0xFFFF, 0);
    const Box box = InkBox(0xFFFF);
    EXPECT_GT(box.ink, 0);
    EXPECT_EQ(box.other, 0);
    EXPECT_LT(box.right, 10 + Width(ku));
  }
  // A lead byte whose next byte cannot follow it loses only itself.
  EXPECT_EQ(Width("\x81 A"), Width(" A"));
}

// ---- Clipping ---------------------------------------------------------------

// The pixels of `text` drawn at (x, y) equal those drawn well inside the
// screen, moved, wherever they fall on the screen.
void ExpectClippedCopy(const std::string& text, int x, int y) {
  constexpr int kRefX = 100, kRefY = 200;
  ClearScreen();
  DrawTextAt(kRefX, kRefY, text.c_str(), 0xFFFF, 0);
  const std::vector<uint16_t> reference = Screen().pixels;
  ClearScreen();
  DrawTextAt(x, y, text.c_str(), 0xFFFF, 0);
  int mismatches = 0;
  int ink = 0;
  for (int sy = 0; sy < 480; ++sy) {
    for (int sx = 0; sx < 640; ++sx) {
      const int rx = sx - x + kRefX, ry = sy - y + kRefY;
      const bool want = rx >= 0 && rx < 640 && ry >= 0 && ry < 480 &&
                        reference[ry * 640 + rx] == 0xFFFF;
      const bool got = Screen().Row(sy)[sx] == 0xFFFF;
      mismatches += want != got;
      ink += got;
    }
  }
  EXPECT_EQ(mismatches, 0) << "at " << x << ", " << y;
  EXPECT_GT(ink, 0) << "at " << x << ", " << y;
}

TEST_F(Text, LinesOverTheEdgesAreClipped) {
  SetTextSize(32);
  const std::string line = Sjis("聖なる力");
  ExpectClippedCopy(line, -70, 150);  // off the left
  ExpectClippedCopy(line, 600, 150);  // off the right
  ExpectClippedCopy(line, 300, -20);  // off the top, as credits lines leave
  ExpectClippedCopy(line, 300, 465);  // off the bottom, as they arrive
  ExpectClippedCopy(line, -50, -25);
}

TEST_F(Text, LineWiderThanTheScreenIsCutNotWrapped) {
  SetTextSize(32);
  const std::string line = Sjis("クリックしたらゲーム開始クリックしたらゲーム開始");
  EXPECT_EQ(Width(line), 24 * 32);
  DrawTextAt(-40, 100, line.c_str(), 0xFFFF, 0);
  const Box box = InkBox(0xFFFF);
  EXPECT_EQ(box.left, 0) << "ク's stroke crosses column 0";
  EXPECT_GE(box.right, 620);
  EXPECT_GE(box.top, 100);
  EXPECT_LT(box.bottom, 132) << "nothing on a second line";
}

TEST_F(Text, FarOffScreenDrawsNothing) {
  SetTextSize(32);
  const std::string line = Sjis("クリックしたらゲーム開始");
  const int spots[][2] = {
      {640, 0},     {0, 480},     {-384, 0},    {0, -32},           {INT_MAX, 0},
      {0, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  for (const auto& spot : spots) {
    EXPECT_EQ(DrawTextAt(spot[0], spot[1], line.c_str(), 0xFFFF, 0), 0);
  }
  EXPECT_EQ(InkBox(0xFFFF).ink, 0);
}

// ---- Sizes and allocations ----------------------------------------------------

TEST_F(Text, SizeHoldsUntilChangedAndRejectsNonsense) {
  SetTextSize(24);
  const int w24 = Width(Sjis("聖"));
  EXPECT_EQ(SetTextSize(0), -1);
  EXPECT_EQ(SetTextSize(-1), -1);
  EXPECT_EQ(Width(Sjis("聖")), w24);
  EXPECT_EQ(SetTextSize(24), 0);
  EXPECT_EQ(Width(Sjis("聖")), w24);
}

// The texts of the busiest battle frames: the battle screen at 20, a battle
// line, the hit-point fill message at 24 and back, a banner and a credits line
// at 32.
struct FrameText {
  int size, x, y;  // x 0: centred by its width, as banners and credits lines are
  std::string text;
};

std::vector<FrameText> BattleFrameTexts() {
  return {
      {20, 5, 5, Sjis("zev")},
      {20, 5, 35, Sjis("アオス")},
      {20, 485, 5, Sjis("1000/1000")},
      {20, 485, 40, Sjis("600/600")},
      {20, 222, 247, Sjis("聖なる力")},
      {20, 321, 277, Sjis("12 / 50")},
      {20, 222, 85, Sjis("zevの攻撃！")},
      {20, 222, 110, Sjis("レディー！")},
      {20, 222, 135, Sjis("あと3秒")},
      {24, 222, 85, Sjis("zev")},
      {24, 222, 110, Sjis("+120")},
      {20, 222, 85, Sjis("ゴ～！")},
      {32, 0, 224, Sjis("zev　ＶＳ　アオス")},
      {32, 0, 300, Sjis("第１回戦")},
  };
}

void DrawFrame(const std::vector<FrameText>& texts) {
  for (const FrameText& t : texts) {
    SetTextSize(t.size);
    const int w = MeasureTextWidth(t.text.c_str(), static_cast<int>(t.text.size()), 0);
    DrawTextAt(t.x == 0 ? 320 - w / 2 : t.x, t.y, t.text.c_str(), 0xFFFF, 0);
  }
}

TEST_F(Text, WarmFrameAllocatesNothing) {
  const std::vector<FrameText> texts = BattleFrameTexts();
  const long first = CountAllocations([&] { DrawFrame(texts); });
  const long second = CountAllocations([&] { DrawFrame(texts); });
  const long third = CountAllocations([&] { DrawFrame(texts); });
  std::printf("allocations drawing one frame of battle texts: first %ld, then %ld, %ld\n",
              first, second, third);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 0);
  EXPECT_EQ(InkBox(0xFFFF).other, 0);
}

// ---- Through the running platform --------------------------------------------

TEST(TextOnThePlatform, TitleLineReachesThePresentedFrame) {
  headless::Options options;
  options.keep_last_frame = true;
  headless::Install(options);
  ASSERT_EQ(StartPlatform(), 0);
  ASSERT_EQ(SetTextFace(Sjis("ＭＳ 明朝").c_str(), 1), 0);
  SetDrawTarget(kBackBuffer);
  ClearDrawTarget();
  SetTextSize(32);
  DrawTextAt(128, 320, Sjis("クリックしたらゲーム開始").c_str(),
             PackColour(255, 255, 255), 0);
  PresentFrame();
  const std::vector<uint16_t>& frame = headless::LastFrame();
  ASSERT_EQ(frame.size(), 640u * 480u);
  int inside = 0, outside = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (frame[y * 640 + x] == 0) continue;
      const bool in_cell = x >= 128 && x < 128 + 384 && y >= 320 && y < 352;
      (in_cell ? inside : outside) += 1;
      EXPECT_EQ(frame[y * 640 + x], 0xFFFF);
    }
  }
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
  ShutdownPlatform();
  headless::Uninstall();
}

TEST(TextOnThePlatform, DrawsIntoAnImageTarget) {
  headless::Install();
  ASSERT_EQ(StartPlatform(), 0);
  const int image = CreateBlankImage(100, 40);
  ASSERT_GE(image, 0);
  plat::Surface* surface = plat::FindImage(image);
  ASSERT_NE(surface, nullptr);
  std::fill(surface->pixels.begin(), surface->pixels.end(), kPaper);
  ClearDrawTarget();
  ASSERT_EQ(SetDrawTarget(image), 0);
  SetTextSize(24);
  DrawTextAt(90, 10, Sjis("聖なる力").c_str(), 0xFFFF, 0);  // runs off its right edge
  SetDrawTarget(kBackBuffer);
  int ink = 0;
  for (uint16_t p : surface->pixels) ink += p == 0xFFFF;
  EXPECT_GT(ink, 0);
  EXPECT_EQ(std::count(Screen().pixels.begin(), Screen().pixels.end(), 0xFFFF), 0);
  ShutdownPlatform();
  headless::Uninstall();
}

// Takes every font away and gives them back.
TEST_F(Text, WithoutAnyFontTextIsEmptyNotACrash) {
  char config[] = "/tmp/korvessa-nofonts-XXXXXX";
  const int fd = mkstemp(config);
  ASSERT_GE(fd, 0);
  const char empty[] = "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
  ASSERT_EQ(write(fd, empty, sizeof empty - 1), static_cast<ssize_t>(sizeof empty - 1));
  close(fd);
  setenv("FONTCONFIG_FILE", config, 1);
  const int face = SetTextFace(Sjis("ＭＳ 明朝").c_str(), 1);
  SetTextSize(32);
  const int width = Width(Sjis("クリック"));
  const int drawn = DrawTextAt(10, 10, Sjis("クリック").c_str(), 0xFFFF, 0);
  unsetenv("FONTCONFIG_FILE");
  unlink(config);
  EXPECT_EQ(face, -1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(drawn, -1);
  EXPECT_EQ(InkBox(0xFFFF).ink, 0);
  EXPECT_EQ(SetTextFace(Sjis("ＭＳ 明朝").c_str(), 1), 0) << "fonts are back";
  EXPECT_EQ(Width(Sjis("クリック")), 4 * 32);
}

}  // namespace
