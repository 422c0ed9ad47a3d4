// Replaces the global allocator with one that counts every allocation. It
// defines the replacement operators, so include it from exactly one file of a
// test binary, and give such a test a binary of its own.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace md::test {
inline std::atomic<long> gAllocations{0};
}  // namespace md::test

void* operator new(std::size_t n) {
  ++md::test::gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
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
