// Nothing is equipped yet: no attachment answers.
#include "battle/attach_triggers.h"

#include "shared/fighter_object.h"

extern "C" {

// The answer is 0 before either fighter is looked at, so null is accepted for both.
int32_t AttachTriggerCheck(FighterObject*, FighterObject*, int32_t, uint32_t) { return 0; }

uint32_t AttachHitProperties(FighterObject* attacker, FighterObject* defender, const void*, uint32_t word, int32_t) {
  // A missing fighter or a companion defender (bit 0x8) clears the whole word; for other pairs the
  // word passes through unchanged.
  if (attacker == nullptr || defender == nullptr || (defender->state_flags & 0x8) != 0) return 0;
  return word;
}

void AttachApplyHitStatMods(FighterObject*, FighterObject*, const void*, uint32_t, int32_t, int32_t, int32_t) {}
void AttachApplyHitDrains(FighterObject*, FighterObject*, uint32_t, const void*, int32_t, int32_t, int32_t, int32_t) {}

}  // extern "C"
