#include "fighter_fixture.h"

#include "battle/battle_state.h"
#include "battle/param_sets.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tables.h"
#include "fighters/hit_set.h"
#include "sdk/string.h"

namespace {

enum { kSets = 3, kAttackCapsules = 12 };

alignas(16) FighterObject objects[kFighterFixtureFighters];
// Per fighter: two sets and the end marker.
ParamSet tables[kFighterFixtureFighters][kSets];
alignas(16) uint8_t scratch[64];

constexpr int32_t kCharacters[kFighterFixtureFighters] = {1, 2};

uint32_t word(const void* p) { return reinterpret_cast<uint32_t>(p); }

void fill_table(ParamSet (&table)[kSets]) {
  memset(table, 0, sizeof table);
  for (int32_t i = 0; i < kSets - 1; ++i) {
    table[i].base_life = 1000 / (i + 1);
    table[i].weight = table[i].attack = table[i].defense = table[i].speed = table[i].second_speed = 1.0f;
  }
}

// The records creation fills for a main fighter of `player`, without the script's task.
FighterObject* make(int32_t player) {
  FighterObject* f = &objects[player];
  memset(f, 0, sizeof *f);
  if (ChrTeamLink(f, player) == 0 || ChrSlotRegister(f) == 0) return nullptr;
  f->player = f->pad_index = player;
  f->character = kCharacters[player];
  f->state_flags = kFighterMain | kFighterCreated;
  f->model_colour = 0xFFFFFFFFu;
  f->time_step = 1.0f;
  ++GameBattle.main_fighters;
  ++GameBattle.fighter_objects;
  HitSetInitCapsules(&f->attack_set, kHitTargetFighter, f->slot, &f->time_step, f->attack_capsules,
                     reinterpret_cast<SdkVec3*>(f->attack_points), kAttackCapsules);
  for (FighterStatusSlot& slot : f->status_slots) ChrStatusClear(&slot);
  fill_table(tables[player]);
  ChrVitalsInit(f, tables[player]);
  return f;
}

}  // namespace

FighterFixture FighterFixtureCreate(void) {
  ChrTablesInit();
  FighterFixture fixture = {};
  for (int32_t player = 0; player < kFighterFixtureFighters; ++player) fixture.fighters[player] = make(player);
  fixture.fighters[0]->target = word(fixture.fighters[1]);
  fixture.fighters[1]->target = word(fixture.fighters[0]);
  memset(scratch, 0, sizeof scratch);
  return fixture;
}

void FighterFixtureDestroy(const FighterFixture& fixture) {
  for (FighterObject* f : fixture.fighters) {
    ChrTeamRemove(f);
    ChrSlotRelease(f);
  }
  ChrTablesReset();
}

void FighterFixtureRegisters(const FighterFixture& fixture, uint32_t (&registers)[kFighterFixtureWords]) {
  const uint32_t fields[kFighterFixtureWords] = {word(fixture.fighters[0]), word(fixture.fighters[1]),
                                                 word(&GameBattle), word(tables[0]), word(scratch),
                                                 word(ChrSlotTable())};
  memcpy(registers, fields, sizeof fields);
}
