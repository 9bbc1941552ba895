// Arbitrary bytes through the Shift-JIS text path: decoding, measuring and
// drawing one line into the back buffer or a small image, at a position that
// may lie partly or wholly outside it. Decoding takes 1 or 2 bytes at a time
// and never more than are left; drawing inks only the line's own rows.
// Input: one byte choosing the size and the target, one each of x and y,
// then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "sjis_decode.h"
#include "surface.h"

namespace {

constexpr int kSizes[] = {16, 20, 24, 32};  // the game's text sizes and the default
constexpr uint16_t kInk = 0xFFFF;
int small_image = -1;

// Every decoded position of the first `size` bytes, up to the text's end.
void CheckDecoding(const unsigned char* text, int size) {
  int left = size;
  for (plat::SjisChar c; (c = plat::DecodeSjis(text, left)).bytes > 0;
       text += c.bytes, left -= c.bytes) {
    if (c.bytes > 2 || c.bytes > left) std::abort();
  }
}

bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  small_image = CreateBlankImage(37, 21);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int text_size = kSizes[data[0] % std::size(kSizes)];
  const bool on_image = (data[0] & 0x80) != 0;
  const int x = static_cast<int8_t>(data[1]) * 6;
  const int y = static_cast<int8_t>(data[2]) * 4;
  const auto* text = data + 3;
  const int length = static_cast<int>(size - 3);

  CheckDecoding(text, length);
  if (MeasureTextWidth(reinterpret_cast<const char*>(text), length, 0) < 0) std::abort();
  const std::string line(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  if (!IsUtf8(plat::SjisToUtf8(line.c_str()))) std::abort();

  SetDrawTarget(on_image ? small_image : kBackBuffer);
  plat::Surface& target = plat::DrawTarget();
  std::fill(target.pixels.begin(), target.pixels.end(), 0);
  SetTextSize(text_size);
  if (DrawTextAt(x, y, line.c_str(), kInk, 0) != 0) return 0;  // no font installed
  for (int row = 0; row < target.height; ++row) {
    if (row >= y && row < y + text_size) continue;
    const uint16_t* p = target.Row(row);
    for (int col = 0; col < target.width; ++col) {
      if (p[col] != 0) std::abort();  // ink outside the line's cell
    }
  }
  return 0;
}
