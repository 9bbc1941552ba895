// Small helpers shared by the test programs.
#include "test_helpers.h"

#include <cstdio>

std::string HexBytes(const char* text) {
  std::string out;
  char part[4];
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    std::snprintf(part, sizeof part, out.empty() ? "%02X" : " %02X", *p);
    out += part;
  }
  return out;
}
