// The replaced malloc behind heap_count.h.
#include "heap_count.h"

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace heap {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<uint64_t> requested{0};

namespace {
std::atomic<long long> live_bytes{0};

// Runs inside the allocation functions, so it must not allocate itself. Callers in the malloc
// replacements pass the requested size before the outcome is known, so failed requests count too.
void Note(size_t bytes) {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1);
  requested += bytes;
}
}  // namespace

long long LiveBytes() { return live_bytes.load(); }

}  // namespace heap

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_HOOKS 1
#endif
#endif

#ifdef HEAP_HOOKS
// Declared here: g++ ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*on_malloc)(const volatile void*, size_t), void (*on_free)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t bytes) { heap::Note(bytes); }
void OnFree(const volatile void*) {}
// Initialising this constant registers the hooks during static initialisation, before main runs.
const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace
#else
namespace {
// Adds or subtracts a block's usable size, which may exceed the size requested. Null changes
// nothing.
void Live(void* p, long long sign) {
  if (p != nullptr) heap::live_bytes += sign * static_cast<long long>(malloc_usable_size(p));
}
}  // namespace

extern "C" {
// The C library's own entry points; calling malloc from the replacements would recurse.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) noexcept {
  heap::Note(n);
  void* p = __libc_malloc(n);
  Live(p, 1);
  return p;
}
void* calloc(size_t n, size_t size) noexcept {
  size_t total;
  heap::Note(__builtin_mul_overflow(n, size, &total) ? SIZE_MAX : total);
  void* p = __libc_calloc(n, size);
  Live(p, 1);
  return p;
}
void* realloc(void* old, size_t n) noexcept {
  heap::Note(n);
  // The old size has to be read now, because a successful realloc may release the old block.
  // Growing from 24 to 40 usable bytes adds 16; a failure with nonzero n leaves the old block and
  // the total alone.
  const long long before = old != nullptr ? static_cast<long long>(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (p != nullptr) {
    heap::live_bytes += static_cast<long long>(malloc_usable_size(p)) - before;
  } else if (n == 0) {
    heap::live_bytes -= before;  // realloc(p, 0) freed it
  }
  return p;
}
void* memalign(size_t alignment, size_t n) noexcept {
  heap::Note(n);
  void* p = __libc_memalign(alignment, n);
  Live(p, 1);
  return p;
}
void* aligned_alloc(size_t alignment, size_t n) noexcept { return memalign(alignment, n); }
// Going through memalign counts the request once. On failure the caller's pointer is left
// unwritten.
int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
  void* p = memalign(alignment, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) noexcept {
  // The size can only be read while the block is still allocated, so this precedes the release.
  Live(p, -1);
  __libc_free(p);
}
}  // extern "C"
#endif
