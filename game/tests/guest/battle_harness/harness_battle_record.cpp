/*
 * Copies the battle's flags, ticks and scores, and a few words of each recorded fighter, into a
 * static array indexed by frame number. Recording a frame again overwrites its earlier record.
 */
#include "tests/guest/battle_harness/harness_battle_record.h"

#include "battle/battle_state.h"
#include "fighters/chr_slots.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

HarnessBattleFrame HarnessBattleFrames[kHarnessMaxFrames];

extern "C" void HarnessRecordBattle(int32_t frame) {
  if (frame < 0 || frame >= kHarnessMaxFrames) return;
  HarnessBattleFrame& r = HarnessBattleFrames[frame];
  r.battle_flags = GameBattle.battle_flags;
  r.side_flags = GameBattle.side_flags;
  r.round_flags = GameBattle.round_flags;
  r.round_ticks = GameBattle.round_ticks;
  memcpy(r.scores, GameBattle.scores, sizeof r.scores);
  for (int32_t slot = 0; slot < kHarnessFighters; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    HarnessBattleFighter& x = r.fighters[slot];
    // An empty slot is zeroed, so nothing stays from an earlier recording of this frame; its self
    // is then 0, while a filled slot holds the fighter's address.
    if (f == nullptr) {
      memset(&x, 0, sizeof x);
      continue;
    }
    x.stop_counter = f->stop_counter;
    x.hit_stop = f->hit_stop;
    x.damage = f->damage;
    x.gauge = f->gauge;
    x.vitals_flags = f->vitals_flags;
    x.target = f->target;
    x.s540 = f->status[kFighterStatus540];
    x.flash_colour = f->flash_colour;
    x.self = reinterpret_cast<uint32_t>(f);
  }
}
