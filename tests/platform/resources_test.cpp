// Resource lookup by name and type over the embedded table.
#include <gtest/gtest.h>

#include "platform.h"

TEST(Resources, MissingResourceIsAFailedLookup) {
  EXPECT_EQ(FindResourceA(nullptr, "NO_SUCH", "TEXT"), nullptr);
  // A failed lookup's null handle can be passed straight on: loading it gives null and its size is
  // zero.
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(FindResourceA(nullptr, nullptr, "TEXT"), nullptr);
}

TEST(CrtRand, StaysInRangeAndRepeatsAfterSeed) {
  crt::srand(12345);
  int first[8];
  for (int& v : first) {
    v = crt::rand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, crt::kRandMax);
  }
  // Seeding again with the same value restarts the sequence, so the eight draws kept above must
  // come back in order.
  crt::srand(12345);
  for (int v : first) EXPECT_EQ(crt::rand(), v);
}
