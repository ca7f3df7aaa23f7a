// Bytes the process's allocator has handed out and not had back, the GL driver's among them: under the address
// sanitizer its own count, otherwise the heap's chunks in use and its blocks of their own.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace testsupport {

inline size_t LiveHeapBytes() {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    return __sanitizer_get_current_allocated_bytes();
#endif
#endif
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

} // namespace testsupport
