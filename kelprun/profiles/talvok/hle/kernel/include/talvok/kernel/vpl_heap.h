#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

using kelprun::u32;

// The block heap inside a variable-size pool's guest memory at E: a 24-byte header, a
// circular free list in address order through an end marker, sizes in 8-byte units.
// Every walk is bounded: a list the guest damaged into a loop stops the run instead of
// hanging the host.

// Writes the header, one free block and the end marker for a heap of n bytes (a
// multiple of 8, at least 40).
void vpl_heap_init(kelprun::Runtime& runtime, u32 e, u32 n);
// Address of a new block of at least `size` bytes, or 0.
u32 vpl_heap_allocate(kelprun::Runtime& runtime, u32 e, u32 size);
// False when the address names no allocated block of the heap.
bool vpl_heap_free(kelprun::Runtime& runtime, u32 e, u32 address);

}  // namespace talvok
