/*
 * Holds the two shared hash tables, each built on first use and kept until the program ends.
 */
#include "packs/hash_memory.h"

namespace talvok {

HashMemory<std::optional<kelprun::u32>>& pack_hash_memory() {
  static HashMemory<std::optional<kelprun::u32>> memory;
  return memory;
}

HashMemory<std::optional<kelprun::u64>>& patch_key_memory() {
  static HashMemory<std::optional<kelprun::u64>> memory;
  return memory;
}

}  // namespace talvok
