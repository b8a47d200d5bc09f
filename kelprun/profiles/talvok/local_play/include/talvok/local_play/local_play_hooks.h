#pragma once
#include <functional>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"

// What local multiplayer and the royale colours ask of netplay; an empty call stands for
// netplay being absent (no online battle royale, every slot this machine's).
namespace talvok {

struct LocalPlayHooks {
  std::function<bool()> online_royale_active;
  // The slots this copy plays while a match runs online.
  std::function<kelprun::u32()> netplay_slot_mask;
};

inline LocalPlayHooks& local_play_hooks() { return kelprun::HookRegistry<LocalPlayHooks>::calls(); }
inline void reset_local_play_hooks() { kelprun::HookRegistry<LocalPlayHooks>::reset(); }

// The slots this machine plays: netplay's while it runs, else all four.
kelprun::u32 local_slot_mask();
bool online_royale_active();

}  // namespace talvok
