// Small helpers shared by the test programs.
#pragma once

#include <string>

// "83 53 81 60": the bytes of a NUL-terminated string, for byte assertions.
std::string HexBytes(const char* text);
