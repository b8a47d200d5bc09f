#pragma once
// One input of the battle-state message fuzzer (as its start test runs it too).
// Fuzzed battle-state messages of wireless play through the recompiled battle rules: two
// fighters (one holding the other) take a stream of link, vitals, position, action and
// held-fighter records whose bytes, and the fighters' state bits between them, come from the
// input. Each call ends normally; positions stay finite, damage and gauges in their ranges,
// and nothing past either fighter object is written (a defeat may touch the battle state).
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game_battle_calls_program.h"
#include "started_battle.h"
#include "support/fuzz_reader.h"
#include "support/guest_call.h"

namespace battle_state_msgs_fuzz {

namespace symbols = recompiled_game_battle_calls::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kStride = 0x3000, kObjectBytes = 11712, kRecord = GuestCall::kInput + 0x40000;
constexpr u32 kPlayer = 4, k532 = 532, k540 = 540, k548 = 548, kMaxLife = 628, kDamage = 636;
constexpr u32 kComboDamage = 648, kGaugeMax = 652, kGauge = 656, kAction = 1512, kRequested = 1524;
constexpr u32 kPosition = 1280, kMotionFrame = 1652, kConnect = 7004, kLinked = 7008, kHoldLink = 11380;
constexpr u32 kMaxLifeValue = 1000;
constexpr float kGaugeMaxValue = 3.0f;

struct Kind {
  u32 entry, bytes;
};

inline u32 fighter(u32 i) { return GuestCall::kInput + kStride * i; }

inline void fail(const char* what, u32 f) {
  std::fprintf(stderr, "%s (fighter at 0x%08X)\n", what, f);
  std::abort();
}

inline float real(GuestCall& guest, u32 at) { return std::bit_cast<float>(guest.runtime().memory.load32(at)); }

inline void check(GuestCall& guest, u32 f) {
  auto& memory = guest.runtime().memory;
  for (u32 i = 0; i < 3; ++i) {
    if (!std::isfinite(real(guest, f + kPosition + 4 * i))) fail("a non-finite position", f);
  }
  const float gauge = real(guest, f + kGauge);
  if (!(gauge >= 0.0f && gauge <= kGaugeMaxValue)) fail("a gauge out of range", f);
  const int32_t damage = static_cast<int32_t>(memory.load32(f + kDamage));
  if (damage < 0 || damage > static_cast<int32_t>(kMaxLifeValue)) fail("damage out of range", f);
  if (static_cast<int32_t>(memory.load32(f + kComboDamage)) < 0) fail("negative combo damage", f);
}

inline std::vector<u8> bytes_at(GuestCall& guest, u32 at, u32 n) {
  std::vector<u8> out(n);
  guest.runtime().memory.copy_out(at, out);
  return out;
}

// The fighter's state bits that decide whether a record applies.
inline void vary_state(GuestCall& guest, FuzzReader& in, u32 f) {
  auto& memory = guest.runtime().memory;
  memory.store32(f + k532, in.word() & 0x03700000u);
  memory.store32(f + k540, in.word());
  memory.store32(f + k548, in.word());
  memory.store32(f + kAction, in.byte() % 4 == 0 ? 0x1000 | in.byte() : in.byte());
  memory.store32(f + kMotionFrame, in.byte() * 64);
}

inline constexpr Kind kKinds[] = {{symbols::sym_ChrNetTakeLinks, 8},   {symbols::sym_ChrNetTakeVitals, 48},
                                   {symbols::sym_ChrNetTakePosition, 16}, {symbols::sym_ChrNetTakeAction, 16},
                                   {symbols::sym_ChrNetTakeHeld, 64}};

inline void set_up(GuestCall& guest) {
  start_battle(guest, [&] {
    u32 unused = 0;
    auto& memory = guest.runtime().memory;
    for (u32 i = 0; i < 2; ++i) {
      const u32 f = fighter(i);
      guest.call(symbols::sym_battle_add, {f, i}, unused);
      memory.store32(f + kPlayer, i);
      memory.store32(f + kMaxLife, kMaxLifeValue);
      memory.store32(f + kGaugeMax, std::bit_cast<u32>(kGaugeMaxValue));
      memory.store32(f + kConnect, ~0u);
      memory.store32(f + kLinked, ~0u);
      memory.store32(f + kRequested, ~0u);
    }
    memory.store32(fighter(1) + kHoldLink, fighter(0));
    memory.store32(symbols::sym_GameBattle + 32, 0x1);
  });
}

inline void input(GuestCall& guest, const uint8_t* data, std::size_t size) {
  if (size > 0x10000) return;
  guest.back_to_start();
  auto& memory = guest.runtime().memory;
  const std::vector<u8> gap = bytes_at(guest, fighter(0) + kObjectBytes, kStride - kObjectBytes);
  FuzzReader in{data, size};
  while (in.at < size) {
    const Kind& kind = kKinds[in.byte() % 5];
    const u32 f = fighter(in.byte() & 1);
    if (in.byte() % 3 == 0) vary_state(guest, in, f);
    for (u32 i = 0; i < kind.bytes; ++i) memory.store8(kRecord + i, static_cast<u8>(in.byte()));
    for (u32 i = kind.bytes; i < 64; ++i) memory.store8(kRecord + i, 0);
    if (kind.entry == symbols::sym_ChrNetTakePosition) {
      battle_call(guest, kind.entry, {f, kRecord, in.byte() % 4 - 1});
    } else {
      battle_call(guest, kind.entry, {f, kRecord});
    }
    check(guest, fighter(0));
    check(guest, fighter(1));
  }
  for (u32 i = 0; i < 2; ++i) {
    if (bytes_at(guest, fighter(i) + kObjectBytes, kStride - kObjectBytes) != gap) fail("a write past the object", fighter(i));
  }
}

}  // namespace battle_state_msgs_fuzz
