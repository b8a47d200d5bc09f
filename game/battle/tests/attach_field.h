#pragma once
// Two fighters of players 0 and 1 with the attachment tables at hand: materials defined
// in place, equipped in the player entries' slots, and the trigger check called.
#include "battle_guest.h"

namespace battle_test {

constexpr u32 kMaterialBytes = 76, kSlotBytes = 28;
// Material offsets.
enum : u32 { kEffect = 20, kLifeMin = 46, kLifeMax = 48, kCountMax = 54, kConditions = 56, kFirstDelay = 60,
             kActive = 62, kRearm = 64, kChance = 66, kLimit = 67, kPoints = 68, kMaterialTarget = 72 };
// Slot offsets.
enum : u32 { kMaterial = 0, kTimer = 2, kUses = 4, kSlotState = 8 };

// Two fighters of players 0 and 1 on teams 0 and 1 with 1000 life, and the tables cleared.
struct AttachField {
  BattleGuest g;
  u32 a, d;
  AttachField() {
    a = g.add(0, 0);
    d = g.add(1, 1);
    for (u32 p = 0; p < 2; ++p) {
      const u32 f = p == 0 ? a : d;
      g.store(f + kPlayer, p);
      g.store(f + kCharacter, p + 1);
      g.store(f + kMaxLife, 1000);
      g.store(entry(p) + 8, p + 1);
      g.store(entry(p) + 336, p);
    }
  }
  static u32 entry(u32 p) { return symbols::sym_GamePlayerEntries + kEntryBytes * p; }
  static u32 slot(u32 p, u32 j) { return entry(p) + 28 + kSlotBytes * j; }
  static u32 material(u32 id) { return symbols::sym_AttachMaterials + kMaterialBytes * id; }
  void value(u32 channel, u32 index, int16_t v) {
    g.guest().runtime().memory.store16(symbols::sym_AttachValueTable + 2 * (12 * channel + index), static_cast<uint16_t>(v));
  }
  // A material that always fires, with no range tests, aimed at its owner unless told.
  u32 define(u32 id, u32 effect, u32 conditions, u32 target = 1) {
    const u32 m = material(id);
    for (u32 i = 0; i < kMaterialBytes; i += 4) g.store(m + i, 0);
    g.store(m + kEffect, effect);
    g.store(m + kConditions, conditions);
    store16(m + kLifeMax, 100);
    store16(m + kCountMax, 99);
    store8(m + kChance, 100);
    store8(m + kLimit, 255);
    g.store(m + kMaterialTarget, target);
    return m;
  }
  void level(u32 id, u32 channel, int8_t v) { store8(material(id) + channel, static_cast<uint8_t>(v)); }
  // Slot j of player p holding the material, active and with a long timer.
  void equip(u32 p, u32 j, u32 id, u32 state = 4) {
    store16(slot(p, j) + kMaterial, id);
    store16(slot(p, j) + kTimer, 1000);
    store16(slot(p, j) + kUses, 0);
    g.store(slot(p, j) + kSlotState, state);
  }
  float scale(u32 f, u32 channel, float v) {
    return std::bit_cast<float>(g.call(symbols::sym_scale_by_channel_bits, {f, channel, bits(v)}));
  }
  float sum(u32 f, u32 channel) { return std::bit_cast<float>(g.call(symbols::sym_sum_channel_bits, {f, channel, 1})); }
  u32 trigger(u32 f, u32 other, u32 bits) { return g.call(symbols::sym_AttachTriggerCheck, {f, other, 0, bits, 0}); }
  void store8(u32 at, u32 v) { g.guest().runtime().memory.store8(at, static_cast<kelprun::u8>(v)); }
  void store16(u32 at, u32 v) { g.guest().runtime().memory.store16(at, static_cast<kelprun::u16>(v)); }
  u32 load16(u32 at) { return g.guest().runtime().memory.load16(at); }
  u32 load8(u32 at) { return g.guest().runtime().memory.load8(at); }
};

}  // namespace battle_test
