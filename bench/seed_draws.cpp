// Prints the first draws of the platform's generator after StartPlatform on
// the real SDL device, the ones the intro's first tile transition makes: two
// launches are to print different lines.
#include <cstdio>

#include "platform.h"

int main() {
  if (StartPlatform() != 0) return 1;
  for (int i = 0; i < 8; ++i) std::printf("%d ", RandomUpTo(320));
  std::printf("\n");
  ShutdownPlatform();
  return 0;
}
