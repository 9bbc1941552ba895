// Arbitrary bytes through the credits parser: it reads only `size` bytes,
// stores at most the table's lines and leaves every line NUL-terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char lines[kCreditsLineCount][kCreditsLineBytes];
  std::memset(lines, 0x5A, sizeof lines);
  const int count = ParseCreditsText(data, static_cast<uint32_t>(size), lines);
  if (count < 0 || count > kCreditsLineCount) std::abort();
  for (int i = 0; i < count; ++i) {
    if (std::memchr(lines[i], '\0', kCreditsLineBytes) == nullptr) std::abort();
  }
  return 0;
}
