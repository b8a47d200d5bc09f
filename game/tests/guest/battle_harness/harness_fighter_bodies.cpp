/*
 * Prepares the fighters in slots 0 and 1 from one HarnessFighterBodies: status, life, a hurt
 * sphere and a body sphere, plus shot lists and the shot pool when shots are asked for. Both slots
 * must already hold fighters.
 */
#include "tests/guest/battle_harness/harness_fighter_bodies.h"

#include "battle/btl_vitals.h"
#include "battle/extra_volumes.h"
#include "battle/param_sets.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_object.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "files/entry_list.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kInAttackPasses = 0x2, kPushedWhileStanding = 0x200;
constexpr float kChest = 1.0f, kHurtRadius = 0.35f;

// Per fighter its life, then the table's end.
ParamSet sets[2][2] = {{{0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0, 0, 0, 0, 0, 0}},
                       {{0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0, 0, 0, 0, 0, 0}}};

void set_up(FighterObject* f, ParamSet* table, const HarnessFighterBodies& b) {
  ChrStatusReset(f, 0);
  ChrVitalsInit(f, table);
  const SdkVec3 chest = {0.0f, kChest, 0.0f}, root = {0.0f, 0.0f, 0.0f};
  VolAddSphereA(f, 0, &chest, b.hurt_flags, kHurtRadius);
  VolAddSphereB(f, 0, &root, kPushedWhileStanding, b.body_radius);
  // With shots at 0 the fighter's attack flag and shot list head are left untouched.
  if (b.shots == 0) return;
  f->state_flags |= kInAttackPasses;
  ListInitHead(reinterpret_cast<ListLink*>(ChrShotListHead(f)));
}

}  // namespace

extern "C" void HarnessSetUpFighters(const HarnessFighterBodies* bodies) {
  for (int32_t p = 0; p < 2; ++p) {
    // The life goes into the table first, because set_up hands that table to ChrVitalsInit; the
    // other values keep their static settings.
    sets[p][0].base_life = bodies->base_life[p];
    set_up(ChrGetBySlot(p), sets[p], *bodies);
  }
  if (bodies->shots != 0) ShotPoolInit();
}
