// The table of embedded resources that the build generates from resources/.
#pragma once

namespace plat {

struct EmbeddedResource {
  const char* type;  // "JPEG", "PNG", "WAVE", "MIDI", "TEXT"
  const char* name;  // "BACK1", "ENDING", ...
  const unsigned char* data;
  const unsigned char* end;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const int kEmbeddedResourceCount;

// The resource's bytes, or nullptr (and size 0) when absent.
const unsigned char* FindEmbedded(const char* name, const char* type,
                                  unsigned int* size);

}  // namespace plat
