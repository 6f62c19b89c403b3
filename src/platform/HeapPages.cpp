// HeapPages.cpp - the heap in large pages.
#include "platform/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kHeapStep = 128 << 20;  // bytes the heap grows by
constexpr int kMapThreshold = 32 << 20;  // larger blocks are mapped
constexpr std::uintptr_t kLargePage = 2 << 20;

}  // namespace

void kyv::UseLargeHeapPages() {
  // A fixed mapping threshold keeps blocks below it on the heap; the trim
  // threshold keeps a freed top from going back to the kernel and being
  // faulted in again.
  if (mallopt(M_TOP_PAD, kHeapStep) == 0 ||
      mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 0 ||
      mallopt(M_TRIM_THRESHOLD, 2 * kHeapStep) == 0)
    return;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // A block larger than the heap's free top grows the heap by itself and
  // one step now, so the advice covers them.
  // The block goes through a volatile, so the compiler cannot leave out
  // the pair of calls.
  static void* volatile block = nullptr;
  block = std::malloc(kLargePage);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(block);
  block = nullptr;
  const std::uintptr_t start = (before + kLargePage - 1) & ~(kLargePage - 1);
  if (after <= start + kLargePage) return;
  // Advice only: where large pages are not offered nothing changes.
  (void)madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
}
