/*
 * Adds up what the materials of four players give one fighter on a numbered channel, and turns the
 * sums into value changes, life and gauge figures. There are two separate paths. AttachSumChannel
 * walks active slots, tests the conditions of the moment, counts uses and reads the value table,
 * where a fixed marker can replace the sum; AttachScaleByChannel builds on it. AttachStatusSum
 * judges status materials by the roster, without looking at slot state, and feeds AttachStatusLife
 * and AttachStatusGauge.
 */
#include "battle/attach/attach_channels.h"

#include "battle/attach/attach_context.h"
#include "battle/attach/attach_fire.h"
#include "fighters/chr_slots.h"

namespace {

// The bits left free are 0x0F, 0x40000, 0x400000 and 0x2000000, so materials with event, trigger
// or status bits stay out of the sums.
constexpr uint32_t kSumConditions = 0xFDBBFFF0u;  // condition bits a summed material must not have
constexpr uint32_t kVariant = 0x4000;             // material +72: serves channels 55-57
constexpr int32_t kPlayers = 4;

bool marker_channel(int32_t c) { return c == 2 || c == 3 || c == 15 || c == 17 || c == 18; }

// The target bits a material of player p needs to reach the owner: 1 its own player, 4 a
// teammate, 2 or 8 the others.
uint32_t target_bits(int32_t p, const FighterObject* owner) {
  const PlayerEntry* mine = AttachPlayerEntry(owner->player);
  if (p == owner->player) return 1;
  if (mine != nullptr && AttachPlayerEntry(p)->side == mine->side) return 4;
  // Either bit is enough, as the callers test for any overlap with target_flags.
  return 0x0A;
}

// The byte a channel reads: 55-57 only from variant materials, 5-7 only from the others.
int32_t channel_byte(const AttachMaterial* m, int32_t channel) {
  // Channel 56 reads byte 6 of a variant material; on any other it gives -1, which the caller
  // takes as no contribution.
  const bool variant = (m->target_flags & kVariant) != 0;
  if (channel >= 55 && channel <= 57) return variant ? channel - 50 : -1;
  if (channel >= 5 && channel <= 7 && variant) return -1;
  return channel >= 0 && channel < kAttachChannels ? channel : -1;
}

// One marker takes the sum and keeps it; channel 17 tests 12345 first, the others -12345.
bool meet_marker(float& sum, int32_t channel, int32_t v) {
  // The running sum is also the memory of a marker already met. On channel 3, entries 20, 12345
  // and 30 give 20, then 12345, and the 30 is swallowed; a later -12345 still replaces it, because
  // first outranks second.
  const float first = channel == 17 ? kAttachYes : kAttachNo, second = -first;
  const float entry = static_cast<float>(v);
  if (sum == first) return true;
  if (entry == first) return sum = first, true;
  if (sum == second) return true;
  if (entry == second) return sum = second, true;
  return false;
}

}  // namespace

extern "C" {

float AttachSumChannel(const FighterObject* fighter, int32_t channel, int32_t mode) {
  FighterObject* owner = AttachOwnerOf(const_cast<FighterObject*>(fighter));
  if (owner == nullptr) return 0.0f;
  float sum = 0.0f;
  for (int32_t p = 0; p < kPlayers; ++p) {
    AttachEquipment* equipment = AttachPlayerEquipment(p);
    FighterObject* f = ChrGetByPlayer(p);
    const uint32_t reach = target_bits(p, owner);
    for (AttachSlot& slot : equipment->slots) {
      if ((slot.state & kAttachActive) == 0) continue;
      const AttachMaterial* m = AttachGetMaterial(slot.material);
      if (m == nullptr || f == nullptr) continue;
      if ((mode == 1 || mode == 2) && AttachCanFire(m, &slot) == 0) continue;
      if ((m->target_flags & reach) == 0) continue;
      // The cheap refusals before the conditions, which only read.
      const int32_t byte = channel_byte(m, channel);
      if ((m->condition_flags & kSumConditions) != 0 || (m->effect_flags & kAttachOnHit) != 0 || byte < 0) continue;
      AttachEvalContext c{};
      c.equipment = equipment;
      c.slot = &slot;
      c.material = m;
      // Conditions are judged for the player who equipped the material, not for the fighter
      // receiving the sum.
      c.owner = f;
      c.word = p;
      if (AttachCheckConditions(&c, 0) == 0) continue;
      // The use counts even when the material has no level on this channel, so a call is never a
      // mere query.
      AttachCountUse(&slot);
      const int32_t index = AttachLevelIndex(m->levels[byte]);
      if (index < 0) continue;
      const int32_t v = AttachLevelValue(byte, index);
      // Markers go in unscaled: a factor on 12345 would defeat the exact comparisons here and in
      // AttachScaleByChannel.
      if (marker_channel(channel) && meet_marker(sum, channel, v)) continue;
      sum += static_cast<float>(v) * AttachCondScale(p, m->target_flags);
    }
  }
  return sum;
}

float AttachSumChannel1(const FighterObject* fighter) { return AttachSumChannel(fighter, 1, 1); }
float AttachSumChannel2(const FighterObject* fighter) { return AttachSumChannel(fighter, 2, 1); }

float AttachScaleByChannel(const FighterObject* fighter, int32_t channel, float value) {
  const float s = AttachSumChannel(fighter, channel, 1);
  if ((channel == 3 || channel == 15 || channel == 17 || channel == 18) && (s == kAttachYes || s == kAttachNo)) return s;
  const float result = value * s / 100.0f;
  // The result is a change to add, not the new value. For 200, a sum of 25 gives 50; a sum of -150
  // would give -300 and cross zero, so -200 is returned.
  if ((value >= 0.0f && value + result < 0.0f) || (value < 0.0f && value + result > 0.0f)) return -value;
  return result;
}

float AttachStatusSum(const FighterObject* fighter, int32_t channel) {
  if (fighter == nullptr || AttachIsSubObject(fighter)) return -1.0f;
  float sum = 0.0f;
  for (int32_t p = 0; p < kPlayers; ++p) {
    const PlayerEntry* entry = AttachPlayerEntry(p);
    const uint32_t reach = target_bits(p, fighter);
    for (const AttachSlot& slot : AttachPlayerEquipment(p)->slots) {
      const AttachMaterial* m = AttachGetMaterial(slot.material);
      if (m == nullptr || AttachIsStatusMaterial(m) == 0 || AttachCheckRoster(entry, p, m->conditions) == 0) continue;
      if ((m->target_flags & reach) == 0 || channel < 0 || channel >= kAttachChannels) continue;
      const float c = AttachCondScale(p, m->target_flags);
      const int32_t level = m->levels[channel];
      // Channel 0 holds an index into the value table, the others the amount itself.
      if (channel != 0) {
        sum += c * static_cast<float>(level);
        continue;
      }
      const int32_t index = AttachLevelIndex(level);
      if (index >= 0) sum += c * static_cast<float>(AttachLevelValue(0, index));
    }
  }
  return sum;
}

float AttachStatusLife(const FighterObject* fighter, int32_t kind) {
  if (fighter == nullptr || AttachIsSubObject(fighter)) return 0.0f;
  const float m = static_cast<float>(fighter->max_life);
  switch (kind) {
    case 0: {
      float r = m * AttachStatusSum(fighter, 0) / 100.0f;
      // With a maximum of 1000, a sum of 250 is cut from 2500 to 2000, and a sum of -120 becomes
      // -999, which leaves one point of life.
      if (r > 2.0f * m) r = 2.0f * m;
      // The floor guards a negative bonus only: with no maximum yet (0) and no bonus the answer is 0.
      return r < 0.0f && r <= -m ? -(m - 1.0f) : r;
    }
    case 1: {
      float r = -(m * AttachStatusSum(fighter, 1) / 100.0f);
      if (r < 0.0f) r = 0.0f;
      // A sum of -30 on 1000 life is 300 damage, and -100 stops at 999. The test for r above 0
      // keeps a zero maximum from giving -1.
      return r > 0.0f && r >= m ? m - 1.0f : r;
    }
    case 2: return AttachStatusSum(fighter, 0);
    default: return 0.0f;
  }
}

float AttachStatusGauge(const FighterObject* fighter, int32_t kind) {
  if (fighter == nullptr || AttachIsSubObject(fighter)) return 0.0f;
  if (kind != 0) return AttachStatusSum(fighter, 18) / 100.0f * 1.5f;
  const float g = AttachStatusSum(fighter, 2);
  return g > 3.0f ? 3.0f : g;
}

}  // extern "C"
