#pragma once
#include <bit>
#include <cmath>

#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

namespace talvok {

// The fighter object's words the smart AI reads and writes.
namespace fighter_field {
constexpr kelprun::u32 kBaseHealth = 624;
constexpr kelprun::u32 kMaxHealth = 628;
constexpr kelprun::u32 kDamage = 636;
constexpr kelprun::u32 kSpiritMax = 652;
constexpr kelprun::u32 kSpirit = 656;
constexpr kelprun::u32 kActionFlags = 532;
constexpr kelprun::u32 kPlayState = 544;  // 0 off the field, 5 guarding
constexpr kelprun::u32 kPosition = 1280;
constexpr kelprun::u32 kFacing = 1328;
constexpr kelprun::u32 kAction = 1512;
constexpr kelprun::u32 kPhase = 3268;
constexpr kelprun::u32 kRawButtons = 7064;
}  // namespace fighter_field

// Bits of the action flags.
constexpr kelprun::u32 kHitStunFlags = 0x08100000;
constexpr kelprun::u32 kGuardFlag = 0x20000;
constexpr kelprun::u32 kBusyFlags = 0x08120000;  // hit stun or guarding
constexpr kelprun::u32 kAllButtons = 0x030000F0;

// The bytes of a fighter object the smart AI may touch.
constexpr kelprun::u32 kAiFighterBytes = 7200;

// A fighter the smart AI may read: from 0x08800000 to 0x09FFDFFF with its bytes in memory.
inline bool ai_fighter_readable(const kelprun::GuestMemory& memory, kelprun::u32 fighter) {
  return fighter >= 0x08800000u && fighter <= 0x09FFDFFFu && memory.in_range(fighter, kAiFighterBytes);
}

inline kelprun::u32 fighter_word(const kelprun::GuestMemory& memory, kelprun::u32 fighter, kelprun::u32 offset) {
  return memory.load32(fighter + offset);
}

inline kelprun::i32 fighter_int(const kelprun::GuestMemory& memory, kelprun::u32 fighter, kelprun::u32 offset) {
  return static_cast<kelprun::i32>(memory.load32(fighter + offset));
}

// A float field; a non-finite value reads as 0.
inline float fighter_float(const kelprun::GuestMemory& memory, kelprun::u32 fighter, kelprun::u32 offset) {
  const float value = std::bit_cast<float>(memory.load32(fighter + offset));
  return std::isfinite(value) ? value : 0.0f;
}

inline bool fighter_in_play(const kelprun::GuestMemory& memory, kelprun::u32 fighter) {
  return memory.load32(fighter + fighter_field::kPlayState) != 0;
}

// The fighter is guarding: the guard flag, or play state 5.
inline bool fighter_guarding(const kelprun::GuestMemory& memory, kelprun::u32 fighter) {
  return (fighter_word(memory, fighter, fighter_field::kActionFlags) & kGuardFlag) != 0 ||
         fighter_word(memory, fighter, fighter_field::kPlayState) == 5;
}

// The x/z distance between two fighters.
inline float fighter_distance(const kelprun::GuestMemory& memory, kelprun::u32 a, kelprun::u32 b) {
  using namespace fighter_field;
  const float dx = fighter_float(memory, b, kPosition) - fighter_float(memory, a, kPosition);
  const float dz = fighter_float(memory, b, kPosition + 8) - fighter_float(memory, a, kPosition + 8);
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace talvok
