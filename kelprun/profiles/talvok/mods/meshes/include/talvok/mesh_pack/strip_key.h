#pragma once
#include <cstddef>

#include "kelprun/types.h"

namespace talvok {

// The key that names a strip of the game's triangles in the mesh pack: a 64-bit hash of its
// format word ((primitive << 24) | vertex type), its vertex bytes and its index bytes (none
// when `indices` is null). A per-thread cache answers a strip drawn again from the same
// addresses with the same bytes by one comparison; it holds at most 64 MiB a thread.
kelprun::u64 strip_key(kelprun::u32 format, const kelprun::u8* vertices, kelprun::u64 vertex_bytes,
                       const kelprun::u8* indices, kelprun::u64 index_bytes);
// The hash itself, without the cache.
kelprun::u64 strip_hash(kelprun::u32 format, const kelprun::u8* vertices, kelprun::u64 vertex_bytes,
                        const kelprun::u8* indices, kelprun::u64 index_bytes);

// The calling thread's cache: its entries and the bytes they hold (tests).
std::size_t strip_key_cache_entries();
kelprun::u64 strip_key_cache_bytes();
inline constexpr kelprun::u64 kStripKeyCacheLimit = kelprun::u64{0x4000000};

}  // namespace talvok
