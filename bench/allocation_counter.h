#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can
// report how many its timed loop made ("allocs"; the simulation step is meant
// to make none). Include it in exactly one file of a benchmark program: it
// replaces the global operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

namespace gl::bench {
inline std::atomic<long> allocations{0};
}  // namespace gl::bench

// Out of line, so the compiler does not pair an inlined free with its own
// idea of operator new.
[[gnu::noinline]] void* operator new(std::size_t n)
{
    gl::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
