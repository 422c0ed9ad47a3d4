// Replaces the global allocator with one that counts, so a test can show that
// a hot path allocates nothing once warmed up. The replacement functions are
// defined here, not declared inline (the language forbids that), so include
// this header in exactly one source file of a test binary of its own: every
// other test in that binary would be counted too.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace md::test {
inline std::atomic<long> gAllocations{0};
// Allocations made so far by this process (every thread).
inline long AllocationCount() {
  return gAllocations.load();
}
}  // namespace md::test

void* operator new(std::size_t n) {
  ++md::test::gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
// The library's temporary buffers come through these; they must meet the
// same free() as the rest.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++md::test::gAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
  return operator new(n, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
