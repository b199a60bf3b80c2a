// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/large_page_allocator.h"

#include <sys/mman.h>

namespace tavlen::large_pages {
namespace {

// A mapping of whole large pages, which the kernel also places on a
// large-page boundary.
constexpr size_t kLargePage = size_t{2} << 20;

size_t Rounded(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

void* Map(size_t bytes) {
  if (bytes > std::numeric_limits<size_t>::max() - kLargePage) throw std::bad_alloc();
  const size_t size = Rounded(bytes);
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where the kernel has no large pages the block is used as it is.
  ::madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

void Unmap(void* block, size_t bytes) noexcept { ::munmap(block, Rounded(bytes)); }

}  // namespace tavlen::large_pages
