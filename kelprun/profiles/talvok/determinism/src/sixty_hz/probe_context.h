#pragma once
#include <optional>

#include "determinism_state.h"
#include "kelprun/allegrex_context.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The store instruction just executed at a probe site, decoded.
struct ProbeStore {
  u32 opcode = 0;
  u32 rt = 0;
  u32 ea = 0;  // offset + base register
};

inline constexpr u32 kStoreByte = 0x28, kStoreHalf = 0x29, kStoreWord = 0x2B, kStoreFloat = 0x39;

// What a rule acts on: the record, memory, registers, the store and the probe's fighter.
struct ProbeContext {
  DeterminismState& s;
  kelprun::GuestMemory& memory;
  kelprun::AllegrexContext& ctx;
  u32 pc = 0;
  ProbeStore store;
  std::optional<u32> fighter_slot;  // the counting fighter whose 8192 bytes hold EA
  u32 fighter = 0;
  std::optional<float> value;  // V: the f32 at EA, for the kinds that read it, when in memory
};

// Applies the rule; true when it acted and counts as a rescaled store.
bool apply_rescale(ProbeContext& p, const RescaleSite& rule);

}  // namespace talvok
