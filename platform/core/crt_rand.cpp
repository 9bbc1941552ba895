// The C runtime generator the game was balanced against: a linear congruence
// whose high bits give 0-32767. Seeded once by the game from the time.
#include "platform.h"

namespace crt {

static uint32_t rand_state = 1;

void srand(unsigned int seed) { rand_state = seed; }

int rand() {
  rand_state = rand_state * 214013u + 2531011u;
  return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

}  // namespace crt
