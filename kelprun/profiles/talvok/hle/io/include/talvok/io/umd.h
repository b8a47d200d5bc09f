#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The drive always holds the disc, initialised and ready.
inline constexpr kelprun::u32 kUmdDriveState = 0x32;

struct UmdState {
  kelprun::i32 drive_callback = 0;  // uid of the game's drive callback, 0 when none
  kelprun::u32 activations = 0;
  kelprun::u32 notifications_not_delivered = 0;  // activations while a callback was registered
  kelprun::u32 drive_state_waits = 0;
  kelprun::u32 blocked_waits = 0;
  std::vector<kelprun::u64> wait_deadlines;  // when each blocked wait times out
};

UmdState& umd_state();

// Resets the UMD state and registers the sceUmdUser calls.
void install_umd(kelprun::Runtime& runtime);

std::string umd_statistics_text();
void print_umd_statistics();

}  // namespace talvok
