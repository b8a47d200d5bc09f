/*
 * Turns a strip's format, vertex bytes and index bytes into its 64-bit key, with a cache per
 * thread in front of the hash. Addresses and sizes choose the cache entry, but a stored copy of
 * the bytes decides whether its key still holds. A miss hashes the bytes and replaces the entry.
 */
#include "talvok/mesh_pack/strip_key.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr u64 kPrime = 0x100000001B3ull;

// Takes 8 bytes a step and the rest singly: 20 bytes are two words and four bytes. Both branches
// read a word as little-endian, so the key is the same on every host. The length goes in last.
u64 absorb(u64 h, const u8* bytes, u64 count) {
  u64 i = 0;
  for (; i + 8 <= count; i += 8) {
    u64 w = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&w, bytes + i, 8);
    } else {
      for (int b = 7; b >= 0; --b) w = w << 8 | bytes[i + static_cast<u64>(b)];
    }
    h = (h ^ w) * kPrime;
    h ^= h >> 29;
  }
  for (; i < count; ++i) {
    h = (h ^ bytes[i]) * kPrime;
    h ^= h >> 29;
  }
  return h ^ count;
}

struct CachedStrip {
  u32 format = 0;
  u64 vertex_bytes = 0;
  std::vector<u8> bytes;  // the vertex bytes, then the index bytes
  u64 key = 0;
};

struct StripKeyCache {
  std::unordered_map<u64, CachedStrip> entries;
  u64 held = 0;
};

StripKeyCache& thread_cache() {
  thread_local StripKeyCache cache;
  return cache;
}

bool holds(const CachedStrip& e, u32 format, const u8* vertices, u64 vertex_bytes, const u8* indices,
           u64 index_bytes) {
  // The split is compared as well as the total, so 100 + 20 bytes cannot match 80 + 40. An entry
  // just created by the lookup is empty and fails here.
  if (e.format != format || e.vertex_bytes != vertex_bytes || e.bytes.empty() ||
      e.bytes.size() != vertex_bytes + index_bytes) {
    return false;
  }
  return std::memcmp(e.bytes.data(), vertices, vertex_bytes) == 0 &&
         (index_bytes == 0 || std::memcmp(e.bytes.data() + vertex_bytes, indices, index_bytes) == 0);
}

}  // namespace

u64 strip_hash(u32 format, const u8* vertices, u64 vertex_bytes, const u8* indices, u64 index_bytes) {
  u64 h = static_cast<u64>(format) ^ 0x9E3779B97F4A7C15ull;
  h = absorb(h, vertices, vertex_bytes);
  if (indices != nullptr) h = absorb(h, indices, index_bytes);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

u64 strip_key(u32 format, const u8* vertices, u64 vertex_bytes, const u8* indices, u64 index_bytes) {
  // A null index pointer drops its size, so nothing below reads through it.
  if (indices == nullptr) index_bytes = 0;
  // Only picks the entry. Two strips that meet on one tag replace each other but never share a
  // key, since the bytes are compared.
  const u64 tag = ((vertex_bytes << 32) | index_bytes) * 0x94D049BB133111EBull ^
                  (reinterpret_cast<std::uintptr_t>(indices) * 0xBF58476D1CE4E5B9ull + 0x057D5E9E72704F11ull) ^
                  (reinterpret_cast<std::uintptr_t>(vertices) * 0x9E3779B97F4A7C15ull) ^ format;
  StripKeyCache& cache = thread_cache();
  {
    const CachedStrip& e = cache.entries[tag];
    if (holds(e, format, vertices, vertex_bytes, indices, index_bytes)) return e.key;
  }
  const u64 key = strip_hash(format, vertices, vertex_bytes, indices, index_bytes);
  // The old copy comes off first, as it is about to be replaced: 100 held with 30 old and 40 new
  // makes 110, not 140.
  cache.held -= cache.entries[tag].bytes.size();
  if (cache.held + vertex_bytes + index_bytes > kStripKeyCacheLimit) {
    // The whole cache goes at once; there is no order of use to evict by. References into it end
    // here, so the entry is looked up again below.
    cache.entries.clear();
    cache.held = 0;
  }
  CachedStrip& e = cache.entries[tag];
  e.bytes.assign(vertices, vertices + vertex_bytes);
  if (index_bytes != 0) e.bytes.insert(e.bytes.end(), indices, indices + index_bytes);
  e.format = format;
  e.vertex_bytes = vertex_bytes;
  e.key = key;
  cache.held += e.bytes.size();
  return key;
}

std::size_t strip_key_cache_entries() { return thread_cache().entries.size(); }
u64 strip_key_cache_bytes() { return thread_cache().held; }

}  // namespace talvok
