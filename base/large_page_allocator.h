// SPDX-License-Identifier: GPL-3.0-or-later
// An allocator for the few very large, short-lived arrays of the program (the
// bytes of a project file being opened and the values parsed from them). A
// block of 2 MiB and more is mapped on its own and marked for the kernel's
// large pages where it has them: its first use then costs a few page faults
// instead of one per 4 KiB, which is most of the time a cold read of a large
// project takes. Smaller blocks come from the usual heap.
#ifndef TAVLEN_BASE_LARGE_PAGE_ALLOCATOR_H_
#define TAVLEN_BASE_LARGE_PAGE_ALLOCATOR_H_

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace tavlen {

namespace large_pages {
// The size from which a block is mapped on its own: one large page.
inline constexpr size_t kThreshold = size_t{2} << 20;
// Maps `bytes` (at least kThreshold) of zeroed memory; throws std::bad_alloc.
void* Map(size_t bytes);
void Unmap(void* block, size_t bytes) noexcept;
}  // namespace large_pages

template <class T>
class LargePageAllocator {
 public:
  using value_type = T;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
    if (n * sizeof(T) < large_pages::kThreshold) return std::allocator<T>().allocate(n);
    return static_cast<T*>(large_pages::Map(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < large_pages::kThreshold) {
      std::allocator<T>().deallocate(p, n);
    } else {
      large_pages::Unmap(p, n * sizeof(T));
    }
  }

  template <class U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};

using LargeString = std::basic_string<char, std::char_traits<char>, LargePageAllocator<char>>;

}  // namespace tavlen

#endif  // TAVLEN_BASE_LARGE_PAGE_ALLOCATOR_H_
