#pragma once
#include <optional>
#include <unordered_map>

#include "kelprun/types.h"

namespace talvok {

// What the texture mods work out from a texture's bytes alone (pack hashes, catalog patch keys),
// kept by the texture cache's key of the texture and the few other values it depends on, so
// that a texture decoded again after the cache was emptied is not hashed again. Emptied whole
// when a table holds kHashesKept values. Main host thread only.
struct HashMemoryKey {
  kelprun::u64 cache_key = 0;
  kelprun::u32 a = 0;
  kelprun::u32 b = 0;
  bool operator==(const HashMemoryKey&) const = default;
};

struct HashMemoryKeyHash {
  std::size_t operator()(const HashMemoryKey& k) const {
    return static_cast<std::size_t>(k.cache_key ^ (static_cast<kelprun::u64>(k.a) << 32 | k.b) * 0x9E3779B97F4A7C15ULL);
  }
};

template <typename Value>
class HashMemory {
 public:
  static constexpr std::size_t kHashesKept = 8192;
  // The value kept for the key, else made by `make` and kept; a cache key of 0 keeps nothing.
  template <typename Make>
  Value get(const HashMemoryKey& key, Make make) {
    if (key.cache_key == 0) return make();
    if (const auto found = values_.find(key); found != values_.end()) return found->second;
    if (values_.size() >= kHashesKept) values_.clear();
    return values_.emplace(key, make()).first->second;
  }

 private:
  std::unordered_map<HashMemoryKey, Value, HashMemoryKeyHash> values_;
};

// The pack hashes by (cache key, hash kind, address & 15: the quick hash's alignment).
HashMemory<std::optional<kelprun::u32>>& pack_hash_memory();
// The catalog's patch keys by (cache key, index bits, width << 16 | height).
HashMemory<std::optional<kelprun::u64>>& patch_key_memory();

}  // namespace talvok
