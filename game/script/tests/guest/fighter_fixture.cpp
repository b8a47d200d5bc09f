/*
 * Builds two opposing test fighters in static storage, each with a body model made from floats, so
 * that command scripts can act on them without loaded packages. Boot prepares the heaps and
 * services once; Create then links both fighters into the team and slot tables and points each at
 * the other. StartScript copies a script and passes it the fixture's addresses through thread
 * registers. The objects, parameter tables and models are shared file-level arrays, so only one
 * fixture can be live at a time, and Destroy comes before the next Create.
 */
#include "fighter_fixture.h"

#include "battle/battle_state.h"
#include "battle/param_sets.h"
#include "battle/shots/shot_object.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/spine/game_records.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tables.h"
#include "fighters/chr_movement.h"
#include "fighters/hit_set.h"
#include "files/entry_list.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

namespace {

enum { kSets = 3, kAttackCapsules = 12 };

alignas(16) FighterObject objects[kFighterFixtureFighters];
alignas(16) FighterObject members[kFighterFixtureMembers];
alignas(16) FighterObject bare[kFighterFixtureBare];
// Counts the members handed out since the last Create, and so is also the index of the next free
// object.
int32_t members_used;
// Per fighter: two sets and the end marker.
ParamSet tables[kFighterFixtureFighters][kSets];
alignas(16) uint8_t scratch[64];

// A body model built from floats: one bone a node, none a parent of another.
struct HostModel {
  GmoModel gmo;
  GmoBone bones[kFighterFixtureNodes];
  GmoBone* bone_list[kFighterFixtureNodes];
  // Entry 0 holds the node count and entry 1 + i the bone index of node i, hence the extra
  // element.
  int16_t nodes[kFighterFixtureNodes + 1];
  // Points at the other fields of this struct, so a HostModel must stay where it was built.
  ModelInstance instance;
  ModelNode states[kFighterFixtureNodes];
};
HostModel models[kFighterFixtureFighters];

constexpr float kRootZ[kFighterFixtureFighters] = {0.0f, 4.0f};
constexpr float kHeightScale[kFighterFixtureFighters] = {1.0f, 1.25f};
float node_height(int32_t node) {
  switch (node) {
    case 0: return 0.0f;
    case 3: return 1.0f;
    case 18: return 0.05f;
    case 21: return 0.1f;
    default: return 0.5f;
  }
}

void identity(float* m) {
  memset(m, 0, 64);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

ModelInstance* host_model(int32_t player) {
  HostModel& h = models[player];
  memset(&h, 0, sizeof h);
  h.nodes[0] = kFighterFixtureNodes;
  for (int32_t i = 0; i < kFighterFixtureNodes; ++i) {
    GmoBone& bone = h.bones[i];
    bone.parent = -1;
    identity(bone.local);
    if (i != 0) {
      // Elements 12 to 14 are the translation: for fighter 1, node 21 gets y = 0.1 x 1.25 = 0.125
      // and z = 4. Bone 0 keeps the identity for both fighters; the root's distance is set by
      // MdlSetRootPos below.
      bone.local[13] = node_height(i) * kHeightScale[player];
      bone.local[14] = kRootZ[player];
    }
    // With no parent to combine with, a bone's world matrix equals its local one.
    memcpy(bone.world, bone.local, sizeof bone.world);
    h.bone_list[i] = &bone;
    h.nodes[1 + i] = static_cast<int16_t>(i);
  }
  h.gmo.bones = h.bone_list;
  h.gmo.bone_count = kFighterFixtureNodes;
  ModelInstance& m = h.instance;
  m.model = &h.gmo;
  m.nodes = h.nodes;
  m.node_count = kFighterFixtureNodes;
  m.node_states = reinterpret_cast<uint8_t*>(h.states);
  m.frame_time = 1.0f / 60.0f;
  for (float* matrix : m.matrices) identity(matrix);
  // The instance is the only argument, so its model, node list and state storage have to be in
  // place by now.
  MdlInitNodes(&m);
  const SdkVec3 root = {0.0f, 0.0f, kRootZ[player]};
  MdlSetRootPos(&m, &root);
  return &m;
}

constexpr int32_t kCharacters[kFighterFixtureFighters] = {1, 2};

// Script registers and object links hold addresses as 32-bit words; the cast compiles only where a
// pointer fits in one.
uint32_t word(const void* p) { return reinterpret_cast<uint32_t>(p); }

void fill_table(ParamSet (&table)[kSets]) {
  memset(table, 0, sizeof table);
  // Stops one short so that the last set stays zero as the end marker. The lives come out as 1000
  // / 1 = 1000 and 1000 / 2 = 500.
  for (int32_t i = 0; i < kSets - 1; ++i) {
    table[i].base_life = 1000 / (i + 1);
    table[i].weight = table[i].attack = table[i].defense = table[i].speed = table[i].second_speed = 1.0f;
  }
}

// The records creation fills for a main fighter of `player`, without the script's task.
FighterObject* make(int32_t player) {
  FighterObject* f = &objects[player];
  memset(f, 0, sizeof *f);
  // Clearing comes before this, or it would wipe what linking and registering store in the object.
  // A failed team link skips the slot registration, and either failure gives null.
  if (ChrTeamLink(f, player) == 0 || ChrSlotRegister(f) == 0) return nullptr;
  f->player = f->pad_index = player;
  f->character = kCharacters[player];
  f->state_flags = kFighterMain | kFighterCreated;
  f->model_colour = 0xFFFFFFFFu;
  f->time_step = 1.0f;
  ListInitHead(reinterpret_cast<ListLink*>(ChrShotListHead(f)));
  ++GameBattle.main_fighters;
  ++GameBattle.fighter_objects;
  // Uses f->slot, which is not assigned here, so registration must come first. The set also
  // receives addresses inside the fighter.
  HitSetInitCapsules(&f->attack_set, kHitTargetFighter, f->slot, &f->time_step, f->attack_capsules,
                     reinterpret_cast<SdkVec3*>(f->attack_points), kAttackCapsules);
  for (FighterStatusSlot& slot : f->status_slots) ChrStatusClear(&slot);
  fill_table(tables[player]);
  ChrVitalsInit(f, tables[player]);
  f->model = word(host_model(player));
  ChrSyncPositionFromModel(f);
  return f;
}

}  // namespace

void FighterFixtureBoot(uint8_t* heap, uint32_t heap_bytes, uint8_t* system, uint32_t system_bytes) {
  // Both heaps are ready before the other services start, so those are free to allocate.
  HeapInit(&MainHeap, heap, heap_bytes);
  HeapInit(&SysHeap, system, system_bytes);
  MathInitTables();
  TaskInit();
  SeqVmInit();
}

FighterFixture FighterFixtureCreate(void) {
  ChrTablesInit();
  GameResetDamageRate();  // the options' damage level of a new game, which scripted damage takes
  members_used = 0;
  FighterFixture fixture = {};
  for (int32_t player = 0; player < kFighterFixtureFighters; ++player) fixture.fighters[player] = make(player);
  // The targets wait until both fighters exist, since each needs the other's address.
  fixture.fighters[0]->target = word(fixture.fighters[1]);
  fixture.fighters[1]->target = word(fixture.fighters[0]);
  memset(scratch, 0, sizeof scratch);
  return fixture;
}

// A member is counted only once its link succeeds, so a failed call leaves the same object for the
// next one. Player and slot are -1 because the zero left by clearing would name player 0 and slot
// 0.
FighterObject* FighterFixtureAddMember(int32_t team, int32_t character) {
  if (members_used >= kFighterFixtureMembers) return nullptr;
  FighterObject* m = &members[members_used];
  memset(m, 0, sizeof *m);
  m->character = character;
  m->player = -1;
  m->slot = -1;
  if (ChrTeamLink(m, team) == 0) return nullptr;
  ++members_used;
  return m;
}

FighterObject* FighterFixturePlaceBare(void) {
  for (int32_t i = 0; i < kFighterFixtureBare; ++i) {
    FighterObject& f = bare[i];
    memset(&f, 0, sizeof f);
    f.slot = f.player = f.team = i;
    // Written straight into the table, replacing whatever slots 0 to 3 held, including a fixture's
    // fighters.
    ChrSlotTable()[i] = {1, {0, 0, 0}, &f};
  }
  return bare;
}

void FighterFixtureClearBare(void) {
  for (int32_t i = 0; i < kFighterFixtureBare; ++i) ChrSlotTable()[i] = {};
}

// The fighter's slot selects its chain block, so it must already be registered. The joints and
// chains are pointed at, not copied, and must outlive the owner.
void FighterFixtureMakeOwner(FighterObject* fighter, ChainOwner* owner, ChainJoint (&joints)[kFighterFixtureJoints]) {
  Chain* chains = ChainBlock[fighter->slot];
  chains[0].flags = kChainDefined;
  chains[0].jointCount = kFighterFixtureJoints;
  chains[0].joints = joints;
  *owner = {kOwnerRunning, fighter, chains};
}

void FighterFixtureStartScript(const FighterFixture& fixture, SeqContext* context, uint8_t* program,
                               const uint8_t* script, uint32_t script_bytes) {
  uint32_t registers[kFighterFixtureWords];
  FighterFixtureRegisters(fixture, registers);
  memcpy(program, script, script_bytes);
  SeqInit(context, program, nullptr, 0, nullptr);
  // Written after SeqInit so that initialising the context cannot overwrite them.
  memcpy(&context->records[1].r[2], registers, sizeof registers);
}

void FighterFixtureDestroy(const FighterFixture& fixture) {
  for (FighterObject* f : fixture.fighters) {
    ChrTeamRemove(f);
    ChrSlotRelease(f);
  }
  ChrTablesReset();
}

void FighterFixtureRegisters(const FighterFixture& fixture, uint32_t (&registers)[kFighterFixtureWords]) {
  // The order is a contract with the scripts: the first word lands in r2 and the last in r7.
  const uint32_t fields[kFighterFixtureWords] = {word(fixture.fighters[0]), word(fixture.fighters[1]),
                                                 word(&GameBattle), word(tables[0]), word(scratch),
                                                 word(ChrSlotTable())};
  memcpy(registers, fields, sizeof fields);
}
