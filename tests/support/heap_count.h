// The program's heap use, for the tests that measure it. Linked into those
// alone (korvessa_test ... HEAP): it replaces malloc and its kin with
// forwarders to the C library's own, so FreeType's, libjpeg's and libpng's
// allocations count too. Under a sanitizer, which owns the allocator, it
// listens to the sanitizer's allocation hook instead and keeps no live bytes.
#pragma once

#include <atomic>
#include <cstdint>

namespace heap {

// Allocations and the bytes they asked for are counted only while set.
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
extern std::atomic<uint64_t> requested;

// Bytes in use by the whole program, as the allocations' usable sizes: the
// allocator's own figures count what its per-thread caches hold as in use,
// and those fill differently when another thread frees at a moment of its
// own. 0 under a sanitizer.
long long LiveBytes();

// The allocations and requested bytes of `run` alone.
struct Use {
  long allocations = 0;
  uint64_t requested = 0;
};
template <typename Fn>
Use UseOf(Fn run) {
  allocations = 0;
  requested = 0;
  counting = true;
  run();
  counting = false;
  return {allocations.load(), requested.load()};
}

}  // namespace heap
