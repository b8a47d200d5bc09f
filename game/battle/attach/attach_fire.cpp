/*
 * Decides whether a slot's material may take effect, counts its uses and works out a scale from
 * the player's records, gauge and round time. AttachCanFire only tests; a caller that goes on to
 * apply the effect calls AttachCountUse itself.
 */
#include "battle/attach/attach_fire.h"

#include "battle/attach/attach_context.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "core/base/game_rand.h"
#include "fighters/chr_slots.h"

namespace {

// The count stops here, so a use limit of 250 or more never runs out, the special values 254 and
// 255 included.
constexpr int32_t kUsesMax = 250;
constexpr uint8_t kUnlimited = 255, kOnce = 254;

// A term of an unsigned scaling input of the player entry.
float input_term(const PlayerEntry* entry, int32_t input, float rate, float cap) {
  // Read as unsigned, an input with its top bit set becomes a huge number and ends at the cap
  // instead of going negative.
  return AttachMinScaled(static_cast<float>(static_cast<uint32_t>(entry->scale_inputs[input])), rate, cap, 1.0f);
}

}  // namespace

extern "C" {

int32_t AttachCanFire(const AttachMaterial* m, const AttachSlot* slot) {
  // Drawn before any test, so each call takes exactly one number from the random sequence whatever
  // the outcome.
  const int32_t r = game_rand_range(0, 100);
  if (r >= m->chance) return 0;
  // The count is compared before the new use is added: with a limit of 2, counts 0, 1 and 2 pass
  // and 3 fails.
  return slot->uses <= m->use_limit || m->use_limit == kUnlimited || (slot->state & kAttachSpent) != 0;
}

int32_t AttachCountUse(AttachSlot* slot) {
  const AttachMaterial* m = AttachGetMaterial(slot->material);
  if ((slot->state & kAttachSpent) != 0 || m == nullptr) return slot->uses;
  if (m->use_limit == kOnce && m->active_frames != -1) return slot->uses;
  if (slot->uses < kUsesMax) ++slot->uses;
  return slot->uses;
}

// Only the upper end is limited, and d must not be 0.
float AttachMinScaled(float a, float b, float c, float d) {
  const float v = a / d * b;
  return v < c ? v : c;
}

float AttachCondScale(int32_t player, uint32_t flags) {
  const PlayerEntry* entry = AttachPlayerEntry(player);
  if (entry == nullptr) return 1.0f;
  // The player's fighter, looked up only for the two gauge terms that read it.
  const FighterObject* f = (flags & 0x280) != 0 ? ChrGetByPlayer(player) : nullptr;
  // Tells "no term selected", which gives 1, from selected terms that add up to 0.
  bool any = false;
  float sum = 0.0f;
  const auto add = [&](uint32_t flag, auto term) {
    if ((flags & flag) == 0) return;
    any = true;
    sum += term();
  };
  // All 52 unlocks give 52 * 0.0289 = 1.5028, just over the cap of 1.5.
  add(0x40, [&] { return input_term(entry, 4, 0.0289f, 1.5f); });
  // The quotient is cut to a whole number first: a gauge of 4.0 gives 2, then 1.0. Without a
  // fighter this term does not count as selected, unlike the 0x200 term, which then counts as 0.
  if (f != nullptr)
    add(0x80, [&] { return AttachMinScaled(static_cast<float>(static_cast<int32_t>(BtlGetGauge(f) / 1.5f)), 0.5f, 5.0f, 1.0f); });
  add(0x400, [&] { return input_term(entry, 0, 0.0005f, 2.0f); });
  add(0x800, [&] { return input_term(entry, 1, 0.01f, 4.0f); });
  add(0x1000, [&] { return input_term(entry, 2, 0.0003f, 2.0f); });
  add(0x2000, [&] { return input_term(entry, 3, 0.001f, 3.0f); });
  // 1800 ticks give 30 * 0.1 = 3.0, and the cap is reached at 3000.
  add(0x100, [&] { return AttachMinScaled(static_cast<float>(GameBattle.round_ticks) / 60.0f, 0.1f, 5.0f, 1.0f); });
  add(0x200, [&] { return f != nullptr ? AttachMinScaled(BtlGetGauge(f) / 0.15f, 0.1f, 2.0f, 1.0f) : 0.0f; });
  return any ? sum : 1.0f;
}

int32_t AttachIsStatusMaterial(const AttachMaterial* m) { return m != nullptr && (m->condition_flags & kAttachStatus) != 0; }

}  // extern "C"
