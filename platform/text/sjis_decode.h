// Decoding of the game's text, Shift-JIS as Windows writes it (code page
// 932), into Unicode. The tables are filled once with iconv; decoding itself
// allocates nothing and never reads past the terminating NUL.
#pragma once

#include <string>

namespace plat {

// One decoded position of a text.
struct SjisChar {
  char32_t code = 0;  // 0: an invalid byte or pair, which draws nothing
  int bytes = 0;      // bytes taken; 0 at the end of the text
};

// Fills the tables (the first call only). false when the C library cannot
// convert from CP932; the text then decodes as ASCII alone.
bool InitSjisTables();

// The character at `text`, reading at most `left` bytes. The end of the text
// (bytes 0) is a NUL, no bytes left, or a lead byte cut off by either.
SjisChar DecodeSjis(const unsigned char* text, int left);

// A NUL-terminated CP932 string as UTF-8, dropping invalid bytes (for font
// names; allocates).
std::string SjisToUtf8(const char* text);

}  // namespace plat
