// Shift-JIS (code page 932) to Unicode through two tables filled once from
// the C library's "CP932" converter, so that Microsoft's extensions (NEC and
// IBM rows, the Windows mappings of ～ and －) decode as they do on Windows.
#include "sjis_decode.h"

#include <iconv.h>

#include <cstdint>

namespace plat {
namespace {

constexpr int kLeadCount = 60;     // 0x81-0x9F and 0xE0-0xFC
constexpr int kFirstTrail = 0x40;  // trails run 0x40-0x7E and 0x80-0xFC
constexpr int kTrailSlots = 0x100 - kFirstTrail;

// Every character of CP932 lies in the Basic Multilingual Plane; 0 = unmapped.
uint16_t single_table[256];
uint16_t pair_table[kLeadCount][kTrailSlots];
bool tables_ready = false;
bool tables_usable = false;

int LeadIndex(unsigned char b) {
  if (b >= 0x81 && b <= 0x9F) return b - 0x81;
  if (b >= 0xE0 && b <= 0xFC) return b - 0xE0 + (0x9F - 0x81 + 1);
  return -1;
}

bool IsTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Converts one whole character; 0 unless `in` is exactly one character.
uint16_t Convert(iconv_t cd, const unsigned char* in, size_t length) {
  char in_buf[2] = {static_cast<char>(in[0]), static_cast<char>(length > 1 ? in[1] : 0)};
  unsigned char out_buf[8];
  char* in_ptr = in_buf;
  char* out_ptr = reinterpret_cast<char*>(out_buf);
  size_t in_left = length;
  size_t out_left = sizeof out_buf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0 || sizeof out_buf - out_left != 4) {
    return 0;
  }
  const uint32_t code = out_buf[0] | (out_buf[1] << 8) | (out_buf[2] << 16) |
                        (static_cast<uint32_t>(out_buf[3]) << 24);
  return code <= 0xFFFF ? static_cast<uint16_t>(code) : 0;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool InitSjisTables() {
  if (tables_ready) return tables_usable;
  tables_ready = true;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (int b = 0x20; b < 0x7F; ++b) single_table[b] = static_cast<uint16_t>(b);
    return false;
  }
  for (int b = 1; b < 256; ++b) {
    const unsigned char in = static_cast<unsigned char>(b);
    if (LeadIndex(in) < 0) single_table[b] = Convert(cd, &in, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    const int row = LeadIndex(static_cast<unsigned char>(lead));
    if (row < 0) continue;
    for (int trail = kFirstTrail; trail <= 0xFC; ++trail) {
      if (!IsTrail(static_cast<unsigned char>(trail))) continue;
      const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
      pair_table[row][trail - kFirstTrail] = Convert(cd, pair, 2);
    }
  }
  iconv_close(cd);
  tables_usable = true;
  return true;
}

SjisChar DecodeSjis(const unsigned char* text, int left) {
  if (left <= 0 || text[0] == 0) return {};
  const int row = LeadIndex(text[0]);
  if (row < 0) return {single_table[text[0]], 1};
  if (left < 2 || text[1] == 0) return {};  // a lead byte cut off ends the text
  // A pair whose second byte cannot be a trail is one bad byte; the second
  // byte then stands for itself.
  if (!IsTrail(text[1])) return {0, 1};
  return {pair_table[row][text[1] - kFirstTrail], 2};
}

std::string SjisToUtf8(const char* text) {
  InitSjisTables();
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  constexpr int kUnbounded = 1 << 30;
  for (SjisChar c; (c = DecodeSjis(p, kUnbounded)).bytes > 0; p += c.bytes) {
    if (c.code != 0) AppendUtf8(out, c.code);
  }
  return out;
}

}  // namespace plat
