// Replaces the global allocation functions of one test binary with ones that
// count, so a test can show a hot path allocates nothing. Include it in
// exactly one source file of the binary: it defines the replacements.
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
