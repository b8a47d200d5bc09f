#pragma once
#include <array>
#include <bit>
#include <optional>

#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

namespace talvok {

// A guest word read and written as the f32 its bits hold.
inline float load_f32(const kelprun::GuestMemory& memory, kelprun::u32 address) {
  return std::bit_cast<float>(memory.load32(address));
}
inline void store_f32(kelprun::GuestMemory& memory, kelprun::u32 address, float value) {
  memory.store32(address, std::bit_cast<kelprun::u32>(value));
}
inline float as_f32(kelprun::u32 bits) { return std::bit_cast<float>(bits); }
inline kelprun::u32 f32_bits(float value) { return std::bit_cast<kelprun::u32>(value); }

// The object of a fighter slot (0-3) that counts: in use, its object in user RAM with its
// 8192 bytes; nothing otherwise.
std::optional<kelprun::u32> counting_fighter(const kelprun::GuestMemory& memory, kelprun::u32 slot);

// The four slots' counting objects, the slot table read at once (the probe's hot path).
std::array<std::optional<kelprun::u32>, 4> counting_fighters(const kelprun::GuestMemory& memory);

// The motion words of a fighter object, per frame: velocities, the vertical velocity and the
// vertical acceleration (f32).
inline constexpr kelprun::u32 kVelocityX = 1336, kVelocityY = 1340, kVelocityZ = 1344;
inline constexpr kelprun::u32 kVerticalVelocity = 1348, kVerticalAccel = 1352;
inline constexpr kelprun::u32 kVelocityA = 1356, kVelocityB = 1400;

}  // namespace talvok
