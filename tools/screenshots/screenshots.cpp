// Plays one won game in the headless back end and writes three of its frames
// as PNG into the folder given: the title, the battle screen in the first
// click phase, and the credits. The README shows them.
// Usage: screenshots <folder>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "headless.h"
#include "one_game.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kAsFastAsPossible = 1 << 20;
constexpr int kBattlePasses = 40;    // into the first click phase
constexpr int kCreditsPasses = 900;  // the first lines well up the screen

bool WritePng(const std::string& path, const std::vector<uint16_t>& frame) {
  if (frame.size() != static_cast<size_t>(kWidth) * kHeight) return false;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint16_t p = frame[static_cast<size_t>(y) * kWidth + x];
      // RGB565 widened with its top bits repeated, so white stays white.
      const int r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      row[x * 3] = static_cast<png_byte>((r << 3) | (r >> 2));
      row[x * 3 + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
      row[x * 3 + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  OneGame game;
  game.presses = [](int, int, int) { return kAsFastAsPossible; };
  game.keep_last_frame = true;
  std::vector<uint16_t> title, battle, credits;
  int battle_passes = 0, credits_passes = 0;
  // At each pump the last frame is the previous pass's picture.
  game.watch = [&] {
    if (State.Scene == kSceneTitle && title.empty() && headless::PresentCount() > kIntroPresents) {
      title = headless::LastFrame();
    }
    if (State.Scene == kSceneBattle && State.BattleStep == kStepPlayerClicks && ++battle_passes == kBattlePasses) {
      battle = headless::LastFrame();
    }
    if (State.Scene == kSceneCredits && ++credits_passes == kCreditsPasses) {
      credits = headless::LastFrame();
    }
  };
  PlayOneGame(game);
  int status = 0;
  for (const auto& [name, frame] : {std::pair{"title", &title}, {"battle", &battle},
                                    {"credits", &credits}}) {
    const std::string path = folder + "/" + name + ".png";
    if (!WritePng(path, *frame)) {
      std::fprintf(stderr, "no %s picture written\n", name);
      status = 1;
    } else {
      std::printf("%s\n", path.c_str());
    }
  }
  return status;
}
