/*
 * Seeds a brain and makes its random draws. The generator's state lives in the brain itself, so
 * the same slot, fighter and order of draws give the same results.
 */
#include "brain/ai_brain.h"

namespace talvok {

using kelprun::u32;

u32 ai_seed(u32 slot, u32 fighter) {
  const u32 h = (slot + 1) ^ (fighter * 0x9E3779B1u);
  const u32 seed = h ^ 0x9E3779B9u;
  // Zero would stay zero through every xorshift step, so it is replaced by 1.
  return seed == 0 ? 1 : seed;
}

AiBrain init_ai_brain(u32 slot, u32 fighter) {
  AiBrain brain;
  brain.fighter = fighter;
  brain.slot = slot;
  brain.rng = ai_seed(slot, fighter);
  return brain;
}

u32 ai_draw(AiBrain& brain) {
  u32 x = brain.rng;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  brain.rng = x;
  return x;
}

u32 ai_percent_draw(AiBrain& brain) { return ai_draw(brain) % 100; }

bool ai_chance(AiBrain& brain, int p) {
  if (p <= 0) return false;
  // A p of 100 or more passes every time but still uses up a draw.
  return ai_percent_draw(brain) < static_cast<u32>(p);
}

}  // namespace talvok
