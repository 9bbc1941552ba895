// The program's own resources: the table built from resources/ at build time,
// searched by name and type the way the Windows resource calls find them.
#include <cstring>

#include "platform.h"
#include "resource_table.h"

namespace plat {

static const EmbeddedResource* FindRow(const char* name, const char* type) {
  if (name == nullptr || type == nullptr) return nullptr;
  for (int i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (r.name != nullptr && std::strcmp(r.name, name) == 0 &&
        std::strcmp(r.type, type) == 0) {
      return &r;
    }
  }
  return nullptr;
}

const unsigned char* FindEmbedded(const char* name, const char* type,
                                  unsigned int* size) {
  const EmbeddedResource* r = FindRow(name, type);
  if (size != nullptr) *size = r ? static_cast<unsigned int>(r->end - r->data) : 0;
  return r ? r->data : nullptr;
}

}  // namespace plat

// An HRSRC is the table row itself.
HRSRC FindResourceA(HMODULE, const char* name, const char* type) {
  return plat::FindRow(name, type);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) return nullptr;
  return resource->data;
}

const void* LockResource(HGLOBAL memory) { return memory; }

uint32_t SizeofResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) return 0;
  return static_cast<uint32_t>(resource->end - resource->data);
}
