#pragma once
#include <array>
#include <span>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

inline constexpr kelprun::u32 kModuleUnknown = 0x80111101;
inline constexpr kelprun::u32 kModuleAlreadyLoaded = 0x80111102;
inline constexpr kelprun::u32 kModulePrerequisiteMissing = 0x8002013C;
inline constexpr kelprun::u32 kModuleAtrac3Plus = 0x302;

struct UtilityModule {
  kelprun::u32 id;
  kelprun::u32 memory_size;  // bytes of guest memory it reserves
  const char* name;
  std::array<kelprun::u32, 5> prerequisites;  // 0 = none
};

std::span<const UtilityModule> utility_module_table();
const UtilityModule* find_utility_module(kelprun::u32 id);

// Loads module `id`: checks, reserves its memory, tells ATRAC of its context memory, logs;
// returns the result code.
kelprun::u32 load_utility_module(kelprun::u32 id);
// How long the load call makes its caller wait, in virtual µs.
kelprun::u64 module_load_delay(kelprun::u32 id);

}  // namespace talvok
