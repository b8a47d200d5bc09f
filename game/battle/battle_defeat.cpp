#include "battle/battle_defeat.h"

namespace {

constexpr uint32_t kKnockedOut = 0x1000, kUndefeatable = 0x1;

}  // namespace

extern "C" {

int BtlIsDefeated(const FighterObject* f) {
  if (f == nullptr) return 0;
  if ((f->state_flags & kKnockedOut) != 0) return 1;
  // In 64 bits: the two damage words cannot overflow into a false answer.
  const int64_t taken = static_cast<int64_t>(f->damage) + f->pending_damage;
  return taken >= f->max_life && (f->status[kFighterStatus568] & kUndefeatable) == 0 ? 1 : 0;
}

}  // extern "C"
